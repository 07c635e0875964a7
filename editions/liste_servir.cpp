#include "editions/liste_servir.h"

namespace editions {

namespace {

// The statement adding component lines to TMP_IMPOF; `ordres` selects the orders (and
// brings its own bound values), the filters and the station add theirs.
int Insere_Composants(const Bases_Servir &bases, const QString &ordres, db::Values valeurs, const QString &poste,
                      const Filtres_Servir &f, const QString &tri)
{
    QString sql = QStringLiteral("INSERT INTO ") + bases.locale.table(QStringLiteral("TMP_IMPOF"))
                  + QStringLiteral(
                      " (NumOF, IMPUT, DebPrev, FinPrev, CodArt, CodFils, QteFils, Poste, LibartFils, UNSTFils, "
                      "AlleeFils, PosteFils) "
                      "SELECT TOFA.TOFA_NumOF, TOFA.TOFA_IMPUT, TOFA.TOFA_DebPrev, TOFA.TOFA_FinPrev, TOFA.TOFA_CodArt, "
                      "M.TOFA_MAT_CODART, M.TOFA_MAT_QTERES, M.TOFA_MAT_POSTE, A.TARTI_LIBART, A.TARTI_UNST_LIB, "
                      "A.TARTI_Allee, A.TARTI_Poste "
                      "FROM TOFA_MAT M JOIN TOFA ON M.TOFA_MAT_NUMOF = TOFA.TOFA_NumOF "
                      "JOIN TARTI A ON M.TOFA_MAT_CODART = A.TARTI_CODART WHERE ")
                  + ordres
                  + QStringLiteral(" AND M.TOFA_MAT_QTERES <> 0 "
                                   "AND (A.TARTI_TYPE = 'A' OR coalesce(A.TARTI_Allee, '') || coalesce(A.TARTI_Poste, '') "
                                   "<> '') AND NOT coalesce(A.TARTI_DestockManu, 0) ");
    if (!poste.isEmpty()) {
        sql += QStringLiteral("AND M.TOFA_MAT_POSTE = ? ");
        valeurs << poste;
    }
    const QString alleeSel = f.alleeSel.trimmed(), alleeExcl = f.alleeExcl.trimmed(), codart = f.codartSel.trimmed();
    if (!alleeSel.isEmpty()) {
        sql += QStringLiteral("AND substr(A.TARTI_Allee, 1, %1) = ? COLLATE NOCASE ").arg(alleeSel.size());
        valeurs << alleeSel;
    }
    if (!alleeExcl.isEmpty()) {
        sql += QStringLiteral("AND substr(A.TARTI_Allee, 1, %1) <> ? COLLATE NOCASE ").arg(alleeExcl.size());
        valeurs << alleeExcl;
    }
    if (!codart.isEmpty()) {
        sql += QStringLiteral("AND substr(A.TARTI_CODART, 1, %1) = ? COLLATE NOCASE ").arg(codart.size());
        valeurs << codart;
    }
    sql += QStringLiteral("ORDER BY ") + tri
           + QStringLiteral("M.TOFA_MAT_POSTE, A.TARTI_Allee, A.TARTI_Poste, M.TOFA_MAT_CODART");
    return bases.locale.execute(sql, valeurs);
}

QString Litteral_Servir(const QString &texte)
{
    QString t = texte;
    t.replace(u'\'', QStringLiteral("''"));
    return u'\'' + t + u'\'';
}

} // namespace

QStringList Ordres_Produit_Fini(const QList<orders::Ordre_Ouvert> &parNumero, const QString &numOF, int niveau)
{
    qsizetype i = 0;
    while (i < parNumero.size() && parNumero.at(i).numOF != numOF)
        ++i;
    if (i == parNumero.size())
        return {};
    QStringList ordres{numOF};
    for (qsizetype j = i - 1; j >= 0 && parNumero.at(j).niv > niveau; --j)
        ordres << parNumero.at(j).numOF;
    return ordres;
}

int Prepare_Liste_Servir(const Bases_Servir &bases, const Demande_Servir &d)
{
    QStringList ordres;
    if (d.choix == Choix_Servir::Produit_Fini)
        ordres = Ordres_Produit_Fini(orders::Ordres_Ouverts(bases.plan, false), d.numOF, d.niveau);
    else if (d.choix == Choix_Servir::OF)
        ordres = {d.numOF};

    db::Transaction t(bases.locale);
    bases.locale.execute(QStringLiteral("DELETE FROM ") + bases.locale.table(QStringLiteral("TMP_IMPOF")));
    int lignes = 0;
    if (d.choix == Choix_Servir::Poste) {
        QString quels = QStringLiteral("TOFA.TOFA_EtatCloture <> 'T'");
        db::Values valeurs;
        if (d.avant.isValid()) {
            quels += QStringLiteral(" AND TOFA.TOFA_DebPrev < ?");
            valeurs << d.avant;
        }
        lignes = Insere_Composants(bases, quels, valeurs, d.poste, d.filtres, QStringLiteral("TOFA.TOFA_NumOF, "));
    } else {
        for (const QString &numOF : std::as_const(ordres))
            lignes += Insere_Composants(bases, QStringLiteral("TOFA.TOFA_NumOF = ?"), {numOF}, {}, d.filtres, {});
    }
    t.commit();
    return lignes;
}

QString Titre_Servir(const Demande_Servir &d, const QString &articleChoisi, const QString &dateTexte)
{
    QString titre;
    switch (d.choix) {
    case Choix_Servir::Produit_Fini:
        if (!articleChoisi.isEmpty())
            titre = QStringLiteral("Article fabriqué : ") + articleChoisi;
        break;
    case Choix_Servir::OF:
        titre = QStringLiteral("OF n° : ") + d.numOF;
        break;
    case Choix_Servir::Poste:
        if (d.avant.isValid())
            titre = QStringLiteral("Fabrications prévues au poste ") + d.poste + QStringLiteral(" avant le : ")
                    + dateTexte;
        break;
    case Choix_Servir::Aucun:
        break;
    }
    if (!d.filtres.alleeSel.isEmpty())
        titre += QStringLiteral("       Allées commençant par ") + d.filtres.alleeSel;
    if (!d.filtres.alleeExcl.isEmpty())
        titre += QStringLiteral("      sauf allées commençant par ") + d.filtres.alleeExcl;
    if (!d.filtres.codartSel.isEmpty())
        titre += QStringLiteral("       Articles dont le code commence par ") + d.filtres.codartSel;
    return titre;
}

void Remplit_Edition_Servir(tools::Bloc_Edition &bloc, const QString &nomRpt, const QString &baseLocale,
                            const QString &titre, short mode)
{
    bloc.LocTable[1] = baseLocale;
    bloc.NomRpt = nomRpt;
    bloc.NomFormule[1] = QStringLiteral("{@SELECTION}");
    bloc.ValFormule[1] = Litteral_Servir(titre);
    bloc.ModeImpression = mode;
}

} // namespace editions
