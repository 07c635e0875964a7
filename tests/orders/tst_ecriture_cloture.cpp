// Two stations closing the same order. Station A reads the order and decides its closing;
// station B closes it, changes it or removes it; then A writes. A's unit of work finds the
// order no longer as read, is refused with its message and writes nothing: B's closing
// stays the only one. B acts where A waits (after its read, before its unit); no
// transaction is open there, so B's work runs through the program's own procedures.

#include "cloturefixture.h"
#include "orders/cloture_multiple.h"
#include "orders/cloture_of.h"
#include "support/basesof.h"

#include <QTest>
#include <functional>

using orders::Issue_Cloture;

namespace {

// Station A's message boxes; station B works while the first box that starts with `texte`
// waits for A's user.
class PromptsEnAttente : public ui::ScriptedPrompts {
public:
    QString texte;
    std::function<void()> pendant;

protected:
    ui::Answer showMessage(const QString &t, ui::Buttons b, ui::Icon i, const QString &titre) override
    {
        if (pendant && t.startsWith(texte))
            std::exchange(pendant, {})();
        return ScriptedPrompts::showMessage(t, b, i, titre);
    }
};

const QString Modifie = QStringLiteral(
    "L'OF n° 000001 a été modifié ou clôturé par un autre poste depuis sa lecture : relisez-le avant de le clôturer."
    "\r\nLa clôture de l'OF n° 000001 n'a pas été faite : rien n'a été enregistré.");

} // namespace

class tst_ecriture_cloture : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::ClotureSession> m_family;
    fixture::ClotureSession &f() { return *m_family; }

    static inline const QDate Jour{2024, 6, 10};

    // The closing of the panel for q, as the window reads the order now.
    orders::Saisie_Cloture saisie(double q, orders::Type_Cloture type = orders::Type_Cloture::Totale) const
    {
        orders::Saisie_Cloture s;
        s.numOF = "000001";
        s.lu = orders::Lit_Ordre_Cloture(shell::Bases.Base_Plan, "000001")->lu();
        s.date = Jour;
        s.q = q;
        s.type = type;
        s.lignes = orders::Lignes_Matiere_OF(shell::Bases.Base_Plan, "000001");
        for (const orders::Ligne_Matiere &l : std::as_const(s.lignes)) {
            s.releves << l.qte;
            s.theoriques << l.qte;
            s.verrouillees << false;
        }
        return s;
    }

    // Everything a closing writes: the stock, the order, its lines, lots and hours.
    QStringList famille()
    {
        return f().toutLeStock() + f().lignesOF() + f().lotsOF()
               + QStringList{f().etatOF(), QString::number(f().heuresCloses())};
    }

    // Station B's work.
    void posteB(const QString &b)
    {
        QStringList avis;
        if (b == "multiple")
            QCOMPARE(orders::Cloture_OF(fixture::Bases_OF_Run(), "000001", "", Jour, avis), QString());
        else if (b == "partielle")
            QCOMPARE(orders::CMD_OKCloture(fixture::Bases_OF_Run(), saisie(20, orders::Type_Cloture::Partielle)).issue,
                     Issue_Cloture::Faite);
        else if (b == "unique")
            QCOMPARE(orders::CMD_OKCloture(fixture::Bases_OF_Run(), saisie(45)).issue, Issue_Cloture::Faite);
        else if (b == "prevue")
            db::Database::open(f().family().planPath).execute("UPDATE TOFA SET TOFA_Qte = 12");
        else if (b == "supprime")
            db::Database::open(f().family().planPath).execute("DELETE FROM TOFA");
    }

private slots:
    void init()
    {
        m_family = std::make_unique<fixture::ClotureSession>();
        QVERIFY(f().ouvre());
        shell::Parametres.Par_EntreeAuPDR = false; // the product enters at its average cost
        f().ordreCloture("000001", "P", 45);
        f().piece("P", 45, 2);
        f().piece("A", 100, 3);
        f().heure("000001", Jour, "O1", "S1", 1);
    }
    void cleanup() { m_family.reset(); }

    void deuxPostes_data()
    {
        QTest::addColumn<QString>("a");       // A's road: multiple, unique (the panel's), attente (a box waits)
        QTest::addColumn<QString>("b");       // what B does meanwhile; "": nothing
        QTest::addColumn<QString>("ligne");   // the order's component line: "", A in stock, X gone
        QTest::addColumn<QString>("message"); // A's last message
        QTest::addColumn<QString>("ordre");   // the order once both are done
        QTest::addColumn<int>("stockP");      // the product's stock
        const QString t = "45|" + Jour.toString(Qt::ISODate) + "|T";
        QTest::newRow("alone: multiple") << "multiple" << "" << "" << "" << t << 90;
        QTest::newRow("alone: single") << "unique" << "" << "A" << "" << t << 90;
        QTest::newRow("multiple, multiple") << "multiple" << "multiple" << "" << Modifie << t << 90;
        QTest::newRow("multiple, multiple, with a line") << "multiple" << "multiple" << "A" << Modifie << t << 90;
        QTest::newRow("multiple, single partial") << "multiple" << "partielle" << "" << Modifie
                                                  << "20|" + Jour.toString(Qt::ISODate) + "|P" << 65;
        QTest::newRow("single after multiple") << "unique" << "multiple" << "" << Modifie << t << 90;
        QTest::newRow("single after multiple, with a line") << "unique" << "multiple" << "A" << Modifie << t << 90;
        QTest::newRow("single, single") << "unique" << "unique" << "" << Modifie << t << 90;
        QTest::newRow("single, B while A's warning waits") << "attente" << "multiple" << "X" << Modifie << t << 90;
        QTest::newRow("multiple, planned changed") << "multiple" << "prevue" << "" << Modifie << "0||" << 45;
        QTest::newRow("single, planned changed") << "unique" << "prevue" << "" << Modifie << "0||" << 45;
        QTest::newRow("multiple, removed")
            << "multiple" << "supprime" << ""
            << "L'OF n° 000001 a été supprimé par un autre poste.\r\nLa clôture de l'OF n° 000001 n'a pas été "
               "faite : rien n'a été enregistré."
            << "" << 45;
        QTest::newRow("single, removed") << "unique" << "supprime" << "" << "L'OF n° 000001 n'existe plus !!!" << ""
                                         << 45;
    }
    void deuxPostes()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, ligne);
        QFETCH(QString, message);
        if (!ligne.isEmpty())
            f().ligne(ligne, "10", 10, ligne == "A" ? 10 : 0, 0, 0);
        if (ligne == "A")
            f().execute(f().stockPath(), "UPDATE TARTI SET TARTI_QTERES = 10 WHERE TARTI_CODART = 'A'");

        QString vu; // A's last message
        QStringList apresB;
        if (a == "multiple") {
            QStringList avis;
            orders::Ecritures_Cloture e;
            QCOMPARE(orders::Prepare_Cloture_OF(fixture::Bases_OF_Run(), "000001", "", Jour, avis, e), QString());
            posteB(b);
            apresB = famille();
            const orders::Cloture_Ecrite c = orders::Ecrit_Cloture(fixture::Bases_OF_Run(), e);
            QCOMPARE(c.faite, b.isEmpty());
            vu = c.faite ? QString() : c.messages.join(u'/');
        } else if (a == "unique") {
            const orders::Saisie_Cloture s = saisie(45);
            posteB(b);
            apresB = famille();
            f().prompts->clear();
            const Issue_Cloture issue = orders::CMD_OKCloture(fixture::Bases_OF_Run(), s).issue;
            QCOMPARE(issue, b.isEmpty() ? Issue_Cloture::Faite
                            : b == "supprime" ? Issue_Cloture::Refusee
                                              : Issue_Cloture::Echec);
            vu = f().prompts->texts().size() > 1 ? f().prompts->texts().last() : QString();
        } else {
            shell::Parametres.Par_EntreeAuPDR = true; // the component gone is warned of while valuing
            auto prompts = std::make_shared<PromptsEnAttente>();
            prompts->texte = "ATTENTION : Le composant X n'existe plus";
            prompts->pendant = [&] {
                posteB(b);
                apresB = famille();
            };
            ui::setPrompts(prompts);
            const Issue_Cloture issue = orders::CMD_OKCloture(fixture::Bases_OF_Run(), saisie(45)).issue;
            ui::setPrompts(f().prompts);
            QVERIFY(!prompts->pendant);
            QCOMPARE(issue, Issue_Cloture::Echec);
            vu = prompts->texts().last();
        }
        QCOMPARE(vu, message);
        QTEST(f().etatOF(), "ordre");
        QTEST(f().lignes("SELECT TARTI_QTEDISP FROM TARTI WHERE TARTI_CODART = 'P'").value(0).toInt(), "stockP");
        if (!b.isEmpty())
            QCOMPARE(famille(), apresB); // A wrote nothing
        QVERIFY(!db::Transaction::heldOnSharedBase());
    }
};

QTEST_GUILESS_MAIN(tst_ecriture_cloture)
#include "tst_ecriture_cloture.moc"
