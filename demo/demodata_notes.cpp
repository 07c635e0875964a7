// The release notes of the family's modules: the planning program's own, the notes
// program's, the stock's and a module that has none yet.

#include "demo/demodata_modele.h"

namespace demo::donnees {

void ecrireNotes(Ecrivain &notes)
{
    const QStringList modules = {QStringLiteral("NUMAPPLI"), QStringLiteral("Module")};
    notes.ligne(QStringLiteral("TNUMAPPLI"), modules, {qint64(1), QStringLiteral("BRUNELDA")});
    notes.ligne(QStringLiteral("TNUMAPPLI"), modules, {qint64(3), QStringLiteral("VESTRAMO")});
    notes.ligne(QStringLiteral("TNUMAPPLI"), modules, {qint64(5), QStringLiteral("SYLDANTE")});
    notes.ligne(QStringLiteral("TNUMAPPLI"), modules, {qint64(99), QStringLiteral("NOVRASKET")});

    struct Note {
        qint64 module;
        qint64 revision;
        QDate date;
        const char *detail;
    };
    // Several notes to a revision, a note typed with blanks around it and an empty one,
    // as the files of the field hold them.
    const Note lignes[] = {
        {3, 957, QDate(2026, 3, 16), "Planning : l'échelonnement au plus tôt tient compte des délais des composants."},
        {3, 958, QDate(2026, 6, 8), "Editions : la liste à servir se trie par poste, allée et emplacement."},
        {3, 958, QDate(2026, 6, 8), "   Bilan de production : option de valorisation au prix standard.   "},
        {3, 959, QDate(2026, 11, 23), "Lancement : chaque ligne du planning est lancée en entier ou pas du tout."},
        {3, 959, QDate(2026, 11, 23), "Historique des temps : sélection par affaire type."},
        {3, 959, QDate(2026, 11, 23), ""},
        {1, 40012, QDate(2026, 9, 1), "Stock : numéros de lots sur vingt caractères."},
        {99, 12, QDate(2026, 2, 2), "Choix du module dans la liste en haut de la fenêtre."},
    };
    const QStringList champs = {QStringLiteral("NUMAPPLI"), QStringLiteral("REVISION"), QStringLiteral("DATE"),
                                QStringLiteral("DETAIL")};
    for (const Note &n : lignes)
        notes.ligne(QStringLiteral("TEVOLUTION"), champs, {n.module, n.revision, n.date, QString::fromUtf8(n.detail)});
}

} // namespace demo::donnees
