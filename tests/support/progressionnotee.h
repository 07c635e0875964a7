#pragma once
// A progress report that notes what the work tells, in order: "line: text", each step's
// total after it when there is one, and, when a probe is given, what it reads at that
// moment ("2: 1 Commandes de sous traitance créées | 0"); a pause as "(pause)". Advances
// are counted only. Every call made while a unit of work holds a shared data base is noted
// apart too: a display that lets the event loop run may take none of them.

#include "platform/database.h"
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
        dansUnite(note);
    }
    void advance(qint64) override
    {
        ++avances;
        dansUnite(QStringLiteral("(avance)"));
    }
    void pause() override
    {
        textes.append(QStringLiteral("(pause)"));
        dansUnite(QStringLiteral("(pause)"));
    }

    QStringList textes;
    int avances = 0;
    QStringList dansUneUnite; // the calls made inside a unit of work, noted as above

private:
    void dansUnite(const QString &note)
    {
        if (db::Transaction::heldOnSharedBase())
            dansUneUnite.append(note);
    }

    std::function<QString()> m_sonde;
};

} // namespace fixture
