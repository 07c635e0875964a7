/*
 * Finds the release-notes data base, works out which module to show and turns that module's rows
 * into text. The module travels as text from the command line through an Ouverture, and
 * Numero_Module makes it a number before the queries take it. Texte_Notes depends on the grouping
 * by revision that the sort in Lit_Notes gives.
 */
#include "relnotes/evolutions.h"

#include "shell/chemins.h"
#include "shell/fichier_ini.h"

#include <QRegularExpression>

#include <algorithm>

namespace relnotes {

namespace {

const QString Fichier_Notes = QStringLiteral("NOVRASKET.MDB");
// Where every station of the family found the file when it was written.
const QString Dossier_Notes = QStringLiteral("c:\\kalmorin\\");
const QString Fin_Ligne = QStringLiteral("\r\n");

} // namespace

QString Chemin_Base_Notes()
{
    // A variable set to an empty text counts as not set. Otherwise its value is the whole path of
    // the file, to which no file name is added.
    const QString choisi = qEnvironmentVariable(Variable_Chemin);
    if (!choisi.isEmpty())
        return choisi;
    return shell::Dossier_Local(Dossier_Notes, Fichier_Notes) + Fichier_Notes;
}

db::Database Ouvre_Base_Notes()
{
    return db::Database::open(Chemin_Base_Notes(), true);
}

QString Module_De_Ligne(const QString &ligne)
{
    // "/12" gives "12", but "1/2" gives "12" as well, since slashes go wherever they stand.
    return QString(ligne).remove(u'/');
}

Ouverture Ouverture_Programme(const QString &ligne)
{
    if (ligne.isEmpty())
        return {QString::number(Module_Tous), true};
    return {Module_De_Ligne(ligne), false};
}

Ouverture Ouverture_Application(const QString &ligne, qint64 codeAppli)
{
    if (ligne.isEmpty())
        return {QString::number(codeAppli), codeAppli == Module_Tous};
    return {Module_De_Ligne(ligne), false};
}

std::optional<qint64> Numero_Module(const QString &texte)
{
    const QString nombre = texte.trimmed();
    // Digits only, an optional sign before them: "1e3", "0x1F" or "12.0" name no module.
    static const QRegularExpression entier(QStringLiteral("^[+-]?[0-9]+$"));
    if (!entier.match(nombre).hasMatch())
        return std::nullopt;
    // The pattern sets no limit on length, so the conversion can still fail: twenty nines pass the
    // pattern but exceed 64 bits and give nothing.
    bool ok = false;
    const qint64 numero = nombre.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return numero;
}

QString Module_Invalide(const QString &texte)
{
    return QStringLiteral("Le module « %1 » n'est pas un numéro de module.").arg(texte);
}

QList<Module> Lit_Modules(const db::Database &notes)
{
    QList<Module> modules;
    db::Query q = notes.query(QStringLiteral("SELECT NUMAPPLI, Module FROM TNUMAPPLI ORDER BY NUMAPPLI"));
    while (q.next())
        modules.append({q.value(0).toLong(), q.value(1).toString()});
    return modules;
}

QString Titre_Module(const db::Database &notes, qint64 module)
{
    // The scalar is null both when the module has no row and when its name is null; the number
    // stands in for the name in either case.
    const db::Value nom = notes.scalar(QStringLiteral("SELECT Module FROM TNUMAPPLI WHERE NUMAPPLI = ?"), {module});
    return QStringLiteral("Evolutions ") + (nom.isNull() ? QString::number(module) : nom.toString());
}

QList<Note> Lit_Notes(const db::Database &notes, qint64 module)
{
    QList<Note> lignes;
    db::Query q = notes.query(QStringLiteral("SELECT REVISION, DATE, DETAIL FROM TEVOLUTION WHERE NUMAPPLI = ?"), {module});
    while (q.next())
        lignes.append({static_cast<qint32>(q.value(0).toLong()), q.value(1).toDate(), q.value(2).toString()});
    // Newest revision first; the notes of one revision stay in the order they were entered,
    // which a descending sort in the engine would reverse.
    std::stable_sort(lignes.begin(), lignes.end(),
                     [](const Note &a, const Note &b) { return a.revision > b.revision; });
    return lignes;
}

QString Texte_Notes(const QList<Note> &notes)
{
    const QString tirets(72, u'-');
    QString texte;
    // Starts empty, which differs from every number, so the first note gets a heading even when
    // its revision is 0. Revisions 3, 3, 2 make two headings; the same revisions out of order, 3,
    // 2, 3, would make three.
    std::optional<qint32> revision;
    for (const Note &note : notes) {
        if (note.revision != revision) {
            texte += tirets + Fin_Ligne + QStringLiteral("Révision ") + QString::number(note.revision) + u'\t' + u'('
                     + note.date.toString(QStringLiteral("dd/MM/yyyy")) + u')' + Fin_Ligne + tirets + Fin_Ligne;
            revision = note.revision;
        }
        texte += shell::Sans_Blancs(note.detail) + Fin_Ligne + Fin_Ligne;
    }
    return texte;
}

} // namespace relnotes
