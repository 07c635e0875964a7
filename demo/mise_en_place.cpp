#include "demo/mise_en_place.h"

#include "platform/dberror.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <filesystem>

namespace demo {

namespace {

// The files of a family root that the programs look for: until they are there, nothing
// takes the folder for a family.
const char *const Marques[] = {"DBPATH.MDB", "kalmorin.ini"};

bool estMarque(const QString &relatif)
{
    return std::any_of(std::begin(Marques), std::end(Marques),
                       [&](const char *m) { return relatif == QLatin1String(m); });
}

[[noreturn]] void refuse(int numero, const QString &texte) { throw db::Error(numero, texte); }

// The entries under the folder, relative to it, of one kind, parents before children.
QStringList entrees(const QString &dossier, QDir::Filters genre)
{
    QStringList liste;
    QDirIterator it(dossier, genre | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        liste.append(QDir(dossier).relativeFilePath(it.next()));
    liste.sort();
    return liste;
}

// The hidden folder's name pattern, in the destination's parent (made when missing), so
// that the family moves in by a rename on the same disk.
QString modeleCache(const QString &destination)
{
    const QString parent = QFileInfo(destination).absolutePath();
    QDir().mkpath(parent);
    return parent + QStringLiteral("/.vestramo-demo-XXXXXX");
}

} // namespace

QString Marque_Famille(const QString &dossier)
{
    for (const char *nom : Marques) {
        const QString chemin = QDir(dossier).filePath(QString::fromLatin1(nom));
        if (QFileInfo::exists(chemin))
            return chemin;
    }
    return {};
}

MiseEnPlace::MiseEnPlace(const QString &destination)
    : m_destination(QDir(destination).absolutePath()), m_cache(modeleCache(m_destination))
{
    // A folder of its own inside the hidden one, made as any folder is (the hidden one is
    // private to its owner): it becomes the destination as it is.
    m_dossier = m_cache.filePath(QStringLiteral("famille"));
    if (!m_cache.isValid() || !QDir().mkdir(m_dossier))
        refuse(db::err::CannotOpen,
               QStringLiteral("Dossier de travail impossible à créer à côté de %1 : %2")
                   .arg(QDir::toNativeSeparators(m_destination), m_cache.errorString()));
}

void MiseEnPlace::placer()
{
    // rename() also takes the place of an empty folder, atomically.
    std::error_code erreur;
    std::filesystem::rename(m_dossier.toStdString(), m_destination.toStdString(), erreur);
    if (!erreur)
        return;
    if (!QDir(m_destination).exists())
        refuse(db::err::CannotOpen, QStringLiteral("La famille n'a pu être déplacée dans %1 : %2")
                                        .arg(QDir::toNativeSeparators(m_destination),
                                             QString::fromLocal8Bit(erreur.message())));
    fusionner();
}

void MiseEnPlace::fusionner()
{
    const QDir cible(m_destination);
    QStringList fichiers = entrees(m_dossier, QDir::Files);
    for (const QString &f : fichiers)
        if (QFileInfo::exists(cible.filePath(f)))
            refuse(db::err::DatabaseExists, QStringLiteral("Le dossier contient déjà %1 : il n'est pas remplacé.")
                                                .arg(QDir::toNativeSeparators(f)));
    std::stable_partition(fichiers.begin(), fichiers.end(), [](const QString &f) { return !estMarque(f); });
    QStringList crees, places;
    const auto reprendre = [&] {
        for (const QString &f : places)
            QFile::remove(cible.filePath(f));
        for (auto d = crees.crbegin(); d != crees.crend(); ++d)
            cible.rmdir(*d);
    };
    for (const QString &d : entrees(m_dossier, QDir::Dirs)) {
        if (cible.exists(d))
            continue;
        if (!cible.mkdir(d)) {
            reprendre();
            refuse(db::err::CannotOpen, QStringLiteral("Dossier impossible à créer : %1")
                                            .arg(QDir::toNativeSeparators(cible.filePath(d))));
        }
        crees.append(d);
    }
    for (const QString &f : fichiers) {
        if (!QFile::rename(QDir(m_dossier).filePath(f), cible.filePath(f))) {
            reprendre();
            refuse(db::err::CannotOpen, QStringLiteral("Fichier impossible à déplacer dans le dossier : %1")
                                            .arg(QDir::toNativeSeparators(f)));
        }
        places.append(f);
    }
}

} // namespace demo
