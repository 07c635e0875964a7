// The profitability on the demo family: the closed orders' actual materials (the exits
// booked under the order number alone, a return among them), hours worked after the
// closing date left out, a booking padded with blanks counted, and the detailed report
// printing the actual quantities.

#include "analyses/calcul_difcons.h"
#include "analyses/difconsfixture.h"
#include "analyses/selection_difcons.h"
#include "demo/demodata.h"
#include "platform/reportengine.h"
#include "shell/etat.h"
#include "tools/param_edition.h"
#include "tools/role_tables.h"

#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>

using namespace analyses;

class tst_difconsdemo : public QObject {
    Q_OBJECT

    QTemporaryDir m_dossier;
    demo::Family m_famille;
    Bases_DifCons m_bases;

    // Sums the query's second column by its first.
    QHash<QString, double> sommes(const db::Database &base, const QString &sql) const
    {
        QHash<QString, double> s;
        db::Query q = base.query(sql);
        while (q.next())
            s[q.value(0).toString()] += q.value(1).toDouble();
        return s;
    }
    // The exits of the closed and partly closed orders under their numbers alone, up to
    // their last closing, per order and article.
    QHash<QString, double> sortiesDesClos() const
    {
        const db::Database plan = db::Database::open(m_famille.planPath);
        plan.attach(m_famille.stockPath, QStringLiteral("st"));
        return sommes(plan, QStringLiteral("SELECT TMVTS_IMP1 || '|' || TMVTS_CODART, TMVTS_QTE FROM st.TMVTS "
                                           "JOIN TOFA ON TOFA_NumOF = TMVTS_IMP1 AND TMVTS_CODART <> TOFA_CodArt "
                                           "WHERE TOFA_EtatCloture IN ('T', 'P') AND TMVTS_CODMVT = 'S' "
                                           "AND TMVTS_DATE <= TOFA_Cloture"));
    }

private slots:
    void initTestCase()
    {
        m_famille = demo::createFamily(m_dossier.path());
        demo::remplirFamille(m_famille, 1);
        m_bases = fixture::Bases_DifCons_Famille(m_famille);
        Options_DifCons o;
        o.matiere = Mode_Matiere::LignesOF;
        o.heures = Mode_Heures::Planifie;
        o.nbrDec = 2;
        QVERIFY(Calcul_DifCons(m_bases, Selection_DifCons({}), o) >= 10);
    }
    void cleanupTestCase()
    {
        shell::Bases = shell::EtatBases();
        shell::Chemins = shell::EtatChemins();
    }

    // Every exit under a closed order's number is its actual consumption, a return taken
    // off; several orders show some.
    void matieresReelles()
    {
        const QHash<QString, double> sorties = sortiesDesClos();
        const QHash<QString, double> reel =
            sommes(m_bases.locale, QStringLiteral("SELECT TMP_DIFCONS_NumOF || '|' || TMP_DIFCONS_CodArt, "
                                                  "TMP_DIFCONS_QteCons FROM TMP_DIFCONS WHERE TMP_DIFCONS_Type = 'A' "
                                                  "AND TMP_DIFCONS_QteCons IS NOT NULL"));
        QSet<QString> ordres;
        for (auto it = sorties.cbegin(); it != sorties.cend(); ++it) {
            QVERIFY2(std::abs(reel.value(it.key()) - it.value()) < 1e-6, qPrintable(it.key()));
            ordres.insert(it.key().left(6));
        }
        for (auto it = reel.cbegin(); it != reel.cend(); ++it)
            QVERIFY2(it.value() == 0 || sorties.contains(it.key()), qPrintable(it.key()));
        QVERIFY2(ordres.size() >= 10, qPrintable(QString::number(ordres.size())));
    }

    // The worked hours of the closed and partly closed orders up to their last closing, on their number
    // padded or not.
    void heuresJusquALaCloture()
    {
        const db::Database plan = db::Database::open(m_famille.planPath);
        const QHash<QString, double> heures =
            sommes(plan, QStringLiteral("SELECT TOFA_NumOF, THEU_NbrHRea FROM THEU JOIN TOFA ON TOFA_NumOF = "
                                        "rtrim(THEU_NumAff) WHERE TOFA_EtatCloture IN ('T', 'P') "
                                        "AND THEU_Date <= TOFA_Cloture"));
        const QHash<QString, double> reel =
            sommes(m_bases.locale, QStringLiteral("SELECT TMP_DIFCONS_NumOF, TMP_DIFCONS_QteCons FROM TMP_DIFCONS "
                                                  "WHERE TMP_DIFCONS_Type = 'H'"));
        QVERIFY(!heures.isEmpty());
        for (auto it = heures.cbegin(); it != heures.cend(); ++it)
            QVERIFY2(std::abs(reel.value(it.key()) - it.value()) < 0.011, qPrintable(it.key()));
    }

    // The detailed report prints an order's actual materials.
    void rapportDetaille()
    {
        db::Query ligne = m_bases.locale.query(
            QStringLiteral("SELECT TMP_DIFCONS_NumOF, TMP_DIFCONS_LibArt, TMP_DIFCONS_QteCons FROM TMP_DIFCONS "
                           "WHERE TMP_DIFCONS_Type = 'A' AND TMP_DIFCONS_QteCons > 0 ORDER BY TMP_DIFCONS_NumOF"));
        QVERIFY(ligne.next());
        const QString numOF = ligne.value(0).toString(), libelle = ligne.value(1).toString();
        const QString quantite = QString::number(ligne.value(2).toDouble(), 'f', 2);

        const QString prefixe = QStringLiteral("ImpDifConsDet");
        rpt::Template t =
            rpt::Template::load(qEnvironmentVariable("VESTRAMO_SOURCE_DIR") + "/reports/" + prefixe + ".rpt");
        tools::Bloc_Edition bloc;
        Remplit_Edition_DifCons(bloc, {prefixe + ".rpt", QStringLiteral("Selection des OF"), false,
                                       Mode_Matiere::LignesOF, Mode_Heures::Planifie, 0, m_bases.locale.path(), {},
                                       {}});
        tools::Applique_Edition(t, bloc);
        tools::Localise_Par_Role(t, shell::Vue_Etat());
        rpt::check(t);
        const QString pdf = m_famille.programDir + prefixe + ".pdf";
        QVERIFY(rpt::exportPdf(t, pdf) >= 1);
        QProcess outil;
        outil.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(outil.waitForFinished());
        const QStringList lignes = QString::fromUtf8(outil.readAllStandardOutput()).split(u'\n');
        const auto trouvee = std::find_if(lignes.cbegin(), lignes.cend(), [&](const QString &l) {
            return l.contains(libelle.left(20)) && l.contains(quantite);
        });
        QVERIFY2(trouvee != lignes.cend(), qPrintable(numOF + u' ' + libelle + u' ' + quantite));
    }
};

QTEST_MAIN(tst_difconsdemo)
#include "tst_difconsdemo.moc"
