/*
 * Builds the French text shown to a user from an Error's number, file, field and width.
 * userMessage picks a sentence by number, fits in the file phrase from theBase or inTheBase, then
 * appends the stored description as a detail line. Its Saved argument decides whether some of the
 * messages also state that nothing was saved. Numbers without a sentence here yield the
 * description alone.
 */
#include "platform/dberror.h"

namespace db {

namespace {

// "La base de données X" or, when the file is not known, "La base de données".
QString theBase(const QString &file)
{
    return file.isEmpty() ? QStringLiteral("La base de données") : QStringLiteral("La base de données ") + file;
}

// The phrase brings its own leading space, so callers can attach it straight after a word; with no
// file it vanishes and leaves no stray gap.
QString inTheBase(const QString &file)
{
    return file.isEmpty() ? QString() : QStringLiteral(" dans la base de données ") + file;
}

} // namespace

QString Error::userMessage(Saved saved) const
{
    // Said by the message when the caller does not tell what was saved itself.
    const QString rien = saved == Saved::Nothing ? QStringLiteral(" : rien n'a été enregistré") : QString();
    // rien opens with its own space and colon and goes before the full stop that starts the next
    // literal, so the sentence closes properly whether rien is empty or not.
    QString message;
    switch (m_number) {
    case err::RecordLocked:
        message = theBase(m_file) + QStringLiteral(" est occupée par un autre poste") + rien
                  + QStringLiteral(". Réessayez dans un instant.");
        break;
    case err::RecordChanged:
        message = QStringLiteral("Les données ont été modifiées par un autre poste depuis leur lecture") + rien
                  + QStringLiteral(". Relisez-les, puis refaites votre modification.");
        break;
    case err::DiskFull:
        // One arg call serves all three templates. With ToldApart and no file, %1 is replaced by
        // the empty path; the marker must stay there, since QString::arg warns when it finds none
        // to replace.
        message = (saved == Saved::Nothing
                       ? QStringLiteral("Disque plein : rien n'a été enregistré%1.")
                       : (m_file.isEmpty() ? QStringLiteral("Disque plein%1.")
                                           : QStringLiteral("Le disque de la base de données %1 est plein.")))
                      .arg(saved == Saved::Nothing ? inTheBase(m_file) : m_file)
                  + QStringLiteral(" Libérez de la place sur le disque, puis recommencez.");
        break;
    case err::DiskIo:
        // Each branch fills its own %1 because the file phrase differs: the first says "dans la
        // base", the second "de la base".
        message = (saved == Saved::Nothing
                       ? QStringLiteral("Erreur d'écriture ou de lecture sur le disque : rien n'a été enregistré%1.")
                             .arg(inTheBase(m_file))
                       : QStringLiteral("Erreur d'écriture ou de lecture sur le disque%1.")
                             .arg(m_file.isEmpty() ? QString() : QStringLiteral(" de la base de données ") + m_file))
                  + QStringLiteral(" Vérifiez le disque ou la connexion au réseau, puis recommencez.");
        break;
    case err::ReadOnly:
        // saved makes no difference here: the sentence says in both cases that nothing can be
        // saved.
        message = theBase(m_file)
                  + QStringLiteral(" est en lecture seule (fichier ou dossier protégé en écriture) : rien ne peut "
                                   "y être enregistré. Faites autoriser l'écriture sur le fichier et son dossier, "
                                   "puis recommencez.");
        break;
    case err::CannotOpen:
        message = theBase(m_file)
                  + QStringLiteral(" ne peut pas être ouverte : l'accès au fichier est refusé. Vérifiez le fichier, "
                                   "son dossier et vos droits d'accès.");
        break;
    case err::FileNotFound:
        message = theBase(m_file)
                  + QStringLiteral(" est introuvable. Vérifiez les chemins d'accès des bases de données.");
        break;
    case err::NotADatabase:
        message = (m_file.isEmpty() ? QStringLiteral("Le fichier") : QStringLiteral("Le fichier ") + m_file)
                  + QStringLiteral(" n'est pas une base de données reconnue, ou il est endommagé. Remplacez-le par "
                                   "sa dernière sauvegarde.");
        break;
    case err::Corrupt:
        message = theBase(m_file)
                  + QStringLiteral(" est endommagée. Cessez d'y écrire et remplacez-la par sa dernière sauvegarde.");
        break;
    case err::NoSuchTable:
    case err::NoSuchField:
        message = theBase(m_file)
                  + QStringLiteral(" n'a pas la structure attendue : une table ou un champ y manque. Faites mettre la "
                                   "base à jour, ou vérifiez les chemins d'accès des bases de données.");
        break;
    case err::NoSuchIndex:
        message = theBase(m_file)
                  + QStringLiteral(" n'a pas la structure attendue : un index y manque. Faites mettre la base à jour, "
                                   "ou vérifiez les chemins d'accès des bases de données.");
        break;
    case err::DuplicateKey:
        // With file X and Saved::Nothing this starts: Cette valeur existe déjà dans la base de
        // données X (doublon) : rien n'a été enregistré.
        message = QStringLiteral("Cette valeur existe déjà%1 (doublon)").arg(inTheBase(m_file)) + rien
                  + QStringLiteral(". Saisissez-en une autre.");
        break;
    case err::FieldTooSmall:
        // Only fieldTooSmall sets the field and width. An Error built directly with this number
        // has neither, and the short form avoids announcing a limit of 0 characters.
        message = (m_field.isEmpty() ? QStringLiteral("Texte trop long")
                                     : QStringLiteral("Texte trop long pour le champ %1 (%2 caractères au plus)")
                                           .arg(m_field)
                                           .arg(m_width))
                  + rien + QStringLiteral(". Raccourcissez votre saisie.");
        break;
    case err::TableNameTaken:
        message = theBase(m_file)
                  + QStringLiteral(" a une table du même nom qu'une autre base de données de la famille : elles ne "
                                   "peuvent pas être enregistrées ensemble. Vérifiez les chemins d'accès des bases "
                                   "de données.");
        break;
    default:
        // Returns before the detail line, which would otherwise repeat the description.
        return m_description;
    }
    // Joined with + rather than arg, so a percent sign in the description is kept as it is.
    return message + QStringLiteral("\n(Détail : ") + m_description + u')';
}

} // namespace db
