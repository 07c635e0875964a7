/*
 * Turns the folders written in the path table into usable local ones and fills the shared paths
 * with them. Init_Path drives the work: it clears the products' paths, opens the table, takes the
 * translation folder from the first row, checks the program's own row and data base, then has
 * Control_Appli look up the listed products. Dossier_Local does the conversion at each of these
 * steps. An empty table ends the work with a message, a missing own data base stops the program,
 * and another product's missing file just leaves that product without a path.
 */
#include "shell/chemins.h"

#include "platform/prompts.h"
#include "shell/arret.h"
#include "shell/etat.h"
#include "shell/traduction.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <optional>

namespace shell {

namespace {

bool isSeparator(QChar c)
{
    return c == u'\\' || c == u'/' || c == u':';
}

bool fileExists(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

QString withSlash(QString folder)
{
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

// A drive ("C:", "C:\...") or a share ("\\SERVER\...") cannot be reached here.
bool isForeign(const QString &slashed)
{
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    return drive.match(slashed).hasMatch() || slashed.startsWith(QStringLiteral("//"));
}

// With /data/ as root, C:/KALMORIN/PLAN/ gives the candidates /data/PLAN/, /data/KALMORIN/PLAN/
// and /data/, tried in that order for the file and then again as mere folders.
QString foreignToLocal(const QString &slashed, const QString &file)
{
    QStringList names;
    if (slashed.startsWith(QStringLiteral("//"))) {
        names = slashed.mid(2).split(u'/', Qt::SkipEmptyParts);
        if (!names.isEmpty())
            names.removeFirst(); // the server's name is no folder of ours
    } else {
        names = slashed.mid(2).split(u'/', Qt::SkipEmptyParts); // after the drive
    }
    const QString root = Repert_Famille();

    QStringList candidates;
    for (qsizetype k = 1; k <= names.size(); ++k)
        candidates << withSlash(root + names.mid(names.size() - k).join(u'/'));
    candidates << withSlash(root);

    if (!file.isEmpty()) {
        for (const QString &c : candidates)
            if (fileExists(c + file))
                return c;
    }
    for (const QString &c : candidates)
        if (QFileInfo(c).isDir())
            return c;
    // The root is always appended, so the list is never empty; when the path held no folder name,
    // this is the root itself.
    return candidates.first();
}

void showPathError(const QString &label, const db::Error &e)
{
    // The engine's own words (often English) come only as the detail of a French message.
    ui::msg(label + QString::number(e.number()) + QStringLiteral(" : ") + e.userMessage());
}

QString text(const db::TableCursor &cursor, const QString &field)
{
    return cursor.field(field).toString(); // a field without value reads as ""
}

} // namespace

QString Repert_Pere(const QString &path)
{
    // The index is signed, so an empty path skips the loop and gives an empty result.
    for (qsizetype i = path.size() - 1; i >= 0; --i)
        if (isSeparator(path.at(i)))
            return path.left(i + 1);
    return {};
}

QString Repert_Famille()
{
    return Repert_Pere(QDir::currentPath());
}

QString Dossier_Local(const QString &folder, const QString &file)
{
    if (folder.isEmpty())
        return {};
    QString slashed = folder;
    slashed.replace(u'\\', u'/');
    // This test must come before the absolute one, because a share beginning with // also counts
    // as absolute and would be kept as it is.
    if (isForeign(slashed))
        return foreignToLocal(slashed, file);
    // cleanPath drops the trailing slash, so withSlash has to put it back for the file name to be
    // appended.
    if (QDir::isAbsolutePath(slashed))
        return withSlash(QDir::cleanPath(slashed));
    return withSlash(QDir::cleanPath(QDir::current().absoluteFilePath(slashed)));
}

QString Nom_Dossier_De(const QString &folder)
{
    for (qsizetype i = folder.size() - 2; i >= 0; --i) {
        const QChar c = folder.at(i);
        if (c == u'\\' || c == u'/')
            return folder.mid(i + 1, folder.size() - 1 - (i + 1));
    }
    return folder;
}

// The pointers lead into the shared state, so writing through them changes the program's paths
// directly. Callers must test chemin for null when the code may be unknown.
Produit Produit_De(short code)
{
    switch (code) {
    case 3:
        return {&Chemins.Chemin_Plan, &Chemins.Fichier_Plan, &Bases.Base_Plan};
    case 1:
        return {&Chemins.Chemin_Stock, &Chemins.Fichier_Stock, &Bases.Base_Stock};
    case 2:
        return {&Chemins.Chemin_Commune, &Chemins.Fichier_Commune, &Bases.Base_Commune};
    case 5:
        return {&Chemins.Chemin_Achat, &Chemins.Fichier_Achat, &Bases.Base_Achat};
    default:
        return {};
    }
}

bool Control_Appli(db::TableCursor &tpath, short code, QString &folder, QString &file)
{
    try {
        tpath.moveFirst();
        tpath.seek(QStringLiteral("="), {db::Value(int(code))});
        if (tpath.noMatch()) {
            folder.clear();
            file.clear();
            return true;
        }
        // The file name is read first because it helps choose between the candidates of a foreign
        // folder.
        file = text(tpath, QStringLiteral("TPATH_NOMMDB"));
        folder = Dossier_Local(text(tpath, QStringLiteral("TPATH_path")), file);
        // A row without a folder passes unchecked, so a true return does not prove that the file
        // exists.
        if (!folder.isEmpty() && !fileExists(folder + file)) {
            ui::msg(QStringLiteral("(Control Appli.): Base de données ") + folder + file + TRAD(" introuvable."));
            return false;
        }
        return true;
    } catch (const db::Error &e) {
        showPathError(QStringLiteral("Procedure Control_Appli  Err. "), e);
        Arreter_Programme();
    }
}

void Init_Path()
{
    const QString label = QStringLiteral("Procedure Init_Path   Err. ");

    // These are exactly the codes Produit_De knows, so the pointers need no null test here.
    for (short code : {short(3), short(1), short(2), short(5)}) {
        const Produit p = Produit_De(code);
        p.chemin->clear();
        p.fichier->clear();
    }

    db::Database dbpath;
    db::TableCursor tpath;
    // The table's reads under one lock of the file rather than one each; a message
    // shown meanwhile lets it go first.
    std::optional<db::ReadTransaction> lecture;
    // The read transaction is ended before the table and data base it works on are closed.
    auto closeAll = [&] {
        lecture.reset();
        tpath.close();
        dbpath.close();
    };
    // A message waits for the user: the lock is let go first.
    auto tell = [&](const db::Error &e) {
        lecture.reset();
        showPathError(label, e);
    };

    // Once the path data base or its table cannot be had, every later step would only
    // fail the same way: the error is shown once and the table is taken as empty.
    bool empty = false;
    try {
        dbpath = db::Database::open(Repert_Famille() + QStringLiteral("DBPATH.MDB"), true);
        lecture.emplace(dbpath);
        tpath = db::TableCursor(dbpath, QStringLiteral("TPATH"), true);
        tpath.setIndex(QStringLiteral("PrimaryKey"));
        empty = tpath.recordCount() == 0;
    } catch (const db::Error &e) {
        tell(e);
        empty = true;
    }
    if (empty) {
        closeAll();
        ui::msg(TRAD("La table TPATH est vide. Chemins d'accès non définis"));
        return;
    }

    try {
        // A failure here is shown but does not stop the start; the search for the own row still
        // follows.
        tpath.moveFirst();
        Chemins.Fichier_Trad = QStringLiteral("BDTRAD.MDB");
        Chemins.Chemin_Trad = Dossier_Local(text(tpath, QStringLiteral("TPATH_path")), Chemins.Fichier_Trad);
    } catch (const db::Error &e) {
        tell(e);
    }

    bool found = false;
    try {
        // The cursor stays on the row found, and the own file and folder are read from it below.
        tpath.seek(QStringLiteral("="), {db::Value(int(Chemins.Code_Appli))});
        found = !tpath.noMatch();
    } catch (const db::Error &e) {
        tell(e);
    }
    if (!found) {
        closeAll();
        ui::msg(TRAD("Erreur interne. Description de l'application non reconnue (voir DBPATH.MDB)."));
        Arreter_Programme();
    }

    // Declared outside the try so that the message below can show whatever was read. A read error
    // leaves present false and so ends in the same stop as a missing file.
    QString ownFolder;
    QString ownFile;
    QString ownFolderAsWritten;
    bool present = false;
    try {
        ownFile = text(tpath, QStringLiteral("TPATH_NOMMDB"));
        ownFolderAsWritten = text(tpath, QStringLiteral("TPATH_path"));
        ownFolder = Dossier_Local(ownFolderAsWritten, ownFile);
        present = fileExists(ownFolder + ownFile);
    } catch (const db::Error &e) {
        tell(e);
    }
    if (!present) {
        closeAll();
        ui::msg(TRAD("Base de données ") + ownFolder + ownFile + TRAD(" introuvable."));
        Arreter_Programme();
    }

    // Taken from the text of the table, since the local folder may end in a different name, such
    // as that of the family root.
    Chemins.Nom_Dossier = Nom_Dossier_De(ownFolderAsWritten);

    for (short code : Chemins.Liste_Applis) {
        const Produit p = Produit_De(code);
        if (!p.chemin)
            continue;
        // After a false return the folder and file still hold what was read, so both are cleared
        // to make the product count as absent.
        if (!Control_Appli(tpath, code, *p.chemin, *p.fichier)) {
            p.chemin->clear();
            p.fichier->clear();
        }
    }
    closeAll();
}

} // namespace shell
