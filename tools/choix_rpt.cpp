/*
 * Finds template files by prefix and settles on the one to print with. Folders go through
 * dossier(), so both separators work, and names match without regard to case. Choix_Rpt opens the
 * chooser only when several files match; Fichier_Modele turns a name into a path.
 */
#include "tools/choix_rpt.h"

#include "platform/prompts.h"
#include "shell/traduction.h"
#include "tools/fchxrpt.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <algorithm>

namespace tools {

namespace {

// Callers write folders as the family's programs do, with a trailing "\".
QDir dossier(const QString &folder)
{
    QString path = folder;
    path.replace(u'\\', u'/');
    return QDir(path.isEmpty() ? QStringLiteral(".") : path);
}

} // namespace

QString Dossier_Programme()
{
    return QDir::currentPath() + u'/';
}

QStringList Recherche_Fichiers(const QString &folder, const QString &pattern)
{
    // Name filters compare without case unless told otherwise.
    QStringList files = dossier(folder).entryList({pattern}, QDir::Files, QDir::Unsorted);
    std::sort(files.begin(), files.end(), [](const QString &a, const QString &b) {
        // Names equal in capitals are ordered by their exact spelling, since std::sort alone would
        // leave their order open.
        const int upper = a.toUpper().compare(b.toUpper());
        return upper != 0 ? upper < 0 : a < b;
    });
    return files;
}

QStringList Modeles_Rpt(const QString &folder, const QString &prefix)
{
    return Recherche_Fichiers(folder, prefix + QStringLiteral("*.rpt"));
}

QStringList Modeles_Dot(const QString &folder, const QString &prefix)
{
    // Folder "C:\Docs\" and prefix "LET" give "C:/Docs/LET*.dot*", cut after the last slash into
    // "C:/Docs/" and "LET*.dot*".
    QString pattern = folder + prefix + QStringLiteral("*.dot*");
    pattern.replace(u'\\', u'/');
    const qsizetype slash = pattern.lastIndexOf(u'/');
    return Recherche_Fichiers(slash < 0 ? QString() : pattern.left(slash + 1), pattern.mid(slash + 1));
}

QString Choix_Rpt(const shell::VueEtat &etat, const QString &folder, const QString &prefix)
{
    const QStringList files = Modeles_Rpt(folder, prefix);
    if (files.isEmpty()) {
        ui::prompts().message(shell::TRAD(QStringLiteral("Aucun modèle d'impression trouvé")));
        return {};
    }
    if (files.size() == 1)
        return files.first();

    FCHXRPT chooser(etat, QApplication::activeWindow());
    chooser.CTX_PATH->setText(folder);
    chooser.CTX_PREFRPT->setText(prefix);
    chooser.exec();
    // The result of exec() is not read: the name box alone carries the choice, so a cancel must
    // leave it empty.
    return chooser.CTX_NOMRPT->text();
}

QString Fichier_Modele(const QString &folder, const QString &name)
{
    const QDir dir = dossier(folder);
    if (!dir.exists(name))
        for (const QString &file : dir.entryList(QDir::Files))
            if (file.compare(name, Qt::CaseInsensitive) == 0)
                return dir.filePath(file);
    return dir.filePath(name);
}

} // namespace tools
