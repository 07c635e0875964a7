#pragma once
// A progress report that notes what the work tells, in order: "line: text", each step's
// total after it when there is one, and, when a probe is given, what it reads at that
// moment ("2: 1 Commandes de sous traitance créées | 0"); a pause as "(pause)". Advances
// are counted only.

#include "platform/progressreport.h"

#include <QStringList>

#include <functional>

namespace fixture {

class ProgressionNotee : public ui::ProgressReport {
public:
    explicit ProgressionNotee(std::function<QString()> sonde = {}) : m_sonde(std::move(sonde)) {}

    void tell(int line, const QString &text, qint64 total = 0) override
    {
        QString note = QString::number(line) + QStringLiteral(": ") + text;
        if (total > 0)
            note += QStringLiteral(" /") + QString::number(total);
        if (m_sonde)
            note += QStringLiteral(" | ") + m_sonde();
        textes.append(note);
    }
    void advance(qint64) override { ++avances; }
    void pause() override { textes.append(QStringLiteral("(pause)")); }

    QStringList textes;
    int avances = 0;

private:
    std::function<QString()> m_sonde;
};

} // namespace fixture
