#pragma once
// A family for the launch: the planning data base with the stock, common and purchasing
// data bases and the work file attached and the stock opened as the program opens them,
// with shorthands for scheduled plan lines, their load, routings and job lines, and the
// rows read back.

#include "orders/explosionfixture.h"
#include "requirements/lancement.h"
#include "support/basetravail.h"

namespace fixture {

class LancementSession : public ExplosionSession {
public:
    LancementSession()
    {
        shell::EtatBases &b = shell::Bases;
        b.Base_Commune = b.Base_Plan.attachedFile(family().communePath, QStringLiteral("commune"));
        b.Base_Achat = b.Base_Plan.attachedFile(family().achatPath, QStringLiteral("achat"), db::Naming::Qualified,
                                                db::Durability::Durable);
        const QStringList tables = {QStringLiteral("TMP_MAT"), QStringLiteral("TMP_KIT")};
        b.Base_Locale = Base_Travail_Attachee(b.Base_Plan, family(), tables);
        Indexe_Travail(b.Base_Locale, tables);
        ouvre();
    }
    ~LancementSession()
    {
        shell::Bases.Base_Locale = {};
        shell::Bases.Base_Achat = {};
        shell::Bases.Base_Commune = {};
    }

    // The products configured: common data base, purchasing.
    requirements::Bases_Lancement bases(bool commune = true, bool achat = true) const
    {
        const shell::EtatBases &b = shell::Bases;
        return {b.Base_Plan, b.Base_Stock, commune ? b.Base_Commune : db::Database(),
                achat ? b.Base_Achat : db::Database(), b.Base_Locale};
    }
    static requirements::Options_Lancement options()
    {
        requirements::Options_Lancement o;
        o.aujourdhui = QDate(2026, 6, 1);
        o.demandes.aujourdhui = o.aujourdhui;
        return o;
    }

    // A subcontracted operation 20 of the article's routing, on a section sold 40 an hour,
    // bought from that supplier (created unless said otherwise), with the counter of 2026.
    void sousTraitance(const QString &article, const QString &fournisseur, bool fournisseurExiste = true) const
    {
        if (open(family().planPath).scalar(QStringLiteral("SELECT COUNT(*) FROM TSEC WHERE TSEC_CodSec = 'ST'")).toLong() == 0)
            insert(family().planPath, QStringLiteral("TSEC"),
                   Champs{{"TSEC_CodSec", "ST"}, {"TSEC_LibSec", "Sous-traitance"}, {"TSEC_CoutHVente", 40.0}});
        if (fournisseurExiste)
            insert(family().achatPath, QStringLiteral("TFOU"), Champs{{"TFOU_CodFourn", fournisseur}});
        if (open(family().achatPath).scalar(QStringLiteral("SELECT COUNT(*) FROM TSEQ")).toLong() == 0)
            insert(family().achatPath, QStringLiteral("TSEQ"), Champs{{"TSEQ_Annee", "2026"}, {"TSEQ_NumCourCmde", 7}});
        insert(family().planPath, QStringLiteral("TGAM"),
               Champs{{"TGAM_CodArt", article}, {"TGAM_VarGam", "00"}, {"TGAM_NumOpe", 20}, {"TGAM_CodSec", "ST"},
                      {"TGAM_LibOpe", "Traitement"}, {"TGAM_TmpPrep", 1.5}, {"TGAM_TmpPie", 0.1},
                      {"TGAM_CodFourn", fournisseur}});
    }

    // A made article with a routing "00" of one operation on that section, and its
    // components "COMPOSANT*QTE" (bought, free 1000).
    void fabrique(const QString &code, const QStringList &composants = {}, const QString &flags = {}) const
    {
        articles({code + QStringLiteral(":F:") + flags});
        insert(family().planPath, QStringLiteral("TGAM"),
               Champs{{"TGAM_CodArt", code}, {"TGAM_VarGam", "00"}, {"TGAM_NumOpe", 10}, {"TGAM_CodSec", "S1"}});
        QStringList liensOF;
        for (const QString &c : composants) {
            articles({c.section(u'*', 0, 0) + QStringLiteral(":A")});
            liensOF << code + u'>' + c;
        }
        liens(liensOF);
    }

    // A plan line, scheduled from 8 to 12 June 2026; returns its counter.
    qint64 ligne(const QString &article, const QString &affaire, int numlig, int niveau, double qte,
                 const QString &orig = QStringLiteral("I"), int priorite = 1, double delai = 0,
                 const QDate &debut = QDate(2026, 6, 8)) const
    {
        const db::Database plan = open(family().planPath);
        plan.execute(QStringLiteral("INSERT INTO TPLA (TPLA_CodArt, TPLA_VarNom, TPLA_VarGam, TPLA_Numaff, "
                                    "TPLA_AffNumlig, TPLA_Qte, TPLA_DelaiComp, TPLA_DebPrev, TPLA_FinPrev, TPLA_DatLivr, "
                                    "TPLA_Niv, TPLA_PRIOR, TPLA_ORIG, TPLA_IDPROD, TPLA_Sec_Destin) "
                                    "VALUES (?, '00', '00', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {article, affaire, numlig, qte, delai, debut.isValid() ? db::Value(debut) : db::Value(),
                      QDate(2026, 6, 12), QDate(2026, 6, 15), niveau, priorite, orig, QStringLiteral("ID-") + article,
                      QStringLiteral("S9")});
        return plan.scalar(QStringLiteral("SELECT MAX(TPLA_COMPTEUR) FROM TPLA")).toLong();
    }
    // Scheduled hours of a line: "SECTION@DAY=HOURS", days of June 2026.
    void charge(qint64 compteur, const QString &article, const QStringList &heures) const
    {
        for (const QString &h : heures)
            insert(family().planPath, QStringLiteral("TPLA_DETAIL"),
                   Champs{{"TPLA_DETAIL_NUMLIG", compteur},
                          {"TPLA_DETAIL_CODART", article},
                          {"TPLA_DETAIL_CODSEC", h.section(u'@', 0, 0)},
                          {"TPLA_DETAIL_DATE", QDate(2026, 6, h.section(u'@', 1).section(u'=', 0, 0).toInt())},
                          {"TPLA_DETAIL_DUREE", h.section(u'=', 1).toDouble()}});
    }
    void ligneAffaire(const QString &numaff, int numlig, const QString &codArt) const
    {
        insert(family().communePath, QStringLiteral("TAFS_DETAIL"),
               Champs{{"TAFS_DETAIL_NUMAFF", numaff}, {"TAFS_DETAIL_NUMLIG", numlig}, {"TAFS_DETAIL_CODART", codArt},
                      {"TAFS_DETAIL_DATLIVR", QDate(2026, 6, 15)}, {"TAFS_DETAIL_LANCE", false}});
    }

    // Rows of a statement on a file, each as its values joined by "|" (Null as "-").
    QStringList rangees(const QString &path, const QString &sql) const { return lignesDe(path, sql); }
    QStringList plan(const QString &sql) const { return rangees(family().planPath, sql); }
    QStringList communeRangees(const QString &sql) const { return rangees(family().communePath, sql); }
    QStringList achat(const QString &sql) const { return rangees(family().achatPath, sql); }
    // The orders: number|article|imputation|job line|quantity.
    QStringList ordres() const
    {
        return plan(QStringLiteral("SELECT TOFA_NumOF, TOFA_CodArt, TOFA_IMPUT, TOFA_AFFNUMLIG, TOFA_Qte FROM TOFA "
                                   "ORDER BY TOFA_NumOF"));
    }
    // The job lines marked launched: job|line.
    QStringList lancees() const
    {
        return communeRangees(QStringLiteral("SELECT TAFS_DETAIL_NUMAFF, TAFS_DETAIL_NUMLIG FROM TAFS_DETAIL "
                                             "WHERE TAFS_DETAIL_LANCE = 1 ORDER BY 1, 2"));
    }
    // The plan lines left: article|job|planned start.
    QStringList restantes() const
    {
        return plan(QStringLiteral("SELECT TPLA_CodArt, TPLA_Numaff, TPLA_DebPrev FROM TPLA ORDER BY TPLA_COMPTEUR"));
    }
};

} // namespace fixture
