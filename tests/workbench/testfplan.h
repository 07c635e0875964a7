#pragma once
// The frame of the planning window's tests: a fixture family with the run's state on it,
// and the window opened on it as the menu opens it.

#include "app/stock_run.h"
#include "planfixture.h"
#include "support/fenetre.h"
#include "support/runstate.h"
#include "workbench/fplan.h"

#include <QPointer>
#include <QTest>

#include <memory>
#include <optional>

namespace fixture {

class TestFPLAN : public QObject {
protected:
    std::unique_ptr<PlanFixture> m_family;
    std::optional<RunState> m_etat;
    QPointer<workbench::FPLAN> w;

    PlanFixture &f() { return *m_family; }
    QStringList messages() const { return m_family->prompts->texts(); }

    // A new family, its data bases open and the run's state on them.
    bool demarre()
    {
        m_family = std::make_unique<PlanFixture>();
        m_etat.emplace(*m_family);
        return f().ouvre();
    }
    // The window shown and done with its loading.
    void ouvre()
    {
        w = new workbench::FPLAN(m_etat->vue(), app::Stock_Run());
        QVERIFY(montre(w));
        QTRY_VERIFY(!w->En_Chargement);
    }
    void termine()
    {
        delete w.data();
        m_etat.reset();
        m_family.reset();
    }
};

} // namespace fixture
