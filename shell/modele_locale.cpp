#include "shell/modele_locale.h"

#include "shell/schema_locale.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace shell {

namespace {

const QString Prefixe = QStringLiteral("BDLOC-");
const QString Extension = QStringLiteral(".MOD");

// What the model's indexes are declared as: other declarations, another model.
QByteArray declarationIndexes()
{
    QByteArray texte;
    for (const schema::IndexTravail &w : schema::workTableIndexesAtStart()) {
        texte += (w.table + u' ' + w.index.name + u' ' + QString::number(w.index.primary) + QString::number(w.index.unique)
                  + u' ' + w.index.fields.join(u',') + u'\n')
                     .toUtf8();
    }
    return texte;
}

// Built in a file of its own that then takes the model's name: a start never finds half
// a model. Written to the disk before it is named, so that a crash cannot leave a model
// whose pages never reached it.
bool construire(const db::Database &plan, const QStringList &templates, const QString &chemin)
{
    const QString partiel = chemin + QStringLiteral(".tmp");
    QFile::remove(partiel);
    try {
        {
            const db::Database modele = db::Database::create(partiel, db::Durability::Durable);
            plan.copyTablesTo(templates, modele);
            db::Transaction ecriture(modele);
            for (const schema::IndexTravail &w : schema::workTableIndexesAtStart())
                modele.createIndex(w.table, w.index);
            ecriture.commit();
        }
        if (QFile::rename(partiel, chemin))
            return true;
    } catch (const db::Error &) {
        // A template that cannot be indexed: the start builds the work base and says why.
    }
    QFile::remove(partiel);
    return false;
}

void retirerAnciens(const QString &garde)
{
    const QDir ici = QDir::current();
    for (const QString &nom : ici.entryList({Prefixe + u'*' + Extension + u'*'}, QDir::Files))
        if (ici.absoluteFilePath(nom) != garde)
            QFile::remove(ici.absoluteFilePath(nom));
}

} // namespace

QString Modele_Base_Locale(const db::Database &plan, const QStringList &templates)
{
    try {
        // The stamp and the model's tables from the same state of the templates.
        const db::ReadTransaction lecture(plan);
        const std::optional<QByteArray> tampon = plan.emptyTablesStamp(templates);
        if (!tampon)
            return {};
        const QByteArray empreinte = QCryptographicHash::hash(*tampon + declarationIndexes(), QCryptographicHash::Md5);
        const QString chemin = QDir::current().absoluteFilePath(
            Prefixe + QString::fromLatin1(empreinte.toHex().left(16).toUpper()) + Extension);
        if (QFileInfo::exists(chemin))
            return chemin;
        if (!construire(plan, templates, chemin))
            return {};
        retirerAnciens(chemin);
        return chemin;
    } catch (const db::Error &) {
        return {}; // the start builds the work base, and meets the error there if it lasts
    }
}

} // namespace shell
