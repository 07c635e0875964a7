/*
 * Turns the family ini file into trimmed lines and picks settings out of them. Lire_Ini reports a
 * failed read in its result, Ligne_Cle and Valeur_Entre_Guillemets examine one line at a time, and
 * Init_Params_Locaux combines them to fill the picture settings in Reglages.
 */
#include "shell/fichier_ini.h"

#include "platform/prompts.h"
#include "shell/chemins.h"
#include "shell/etat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace shell {

QString Fichier_Ini()
{
    return Repert_Famille() + QStringLiteral("kalmorin.ini");
}

QString Sans_Blancs(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start) == u' ')
        ++start;
    while (end > start && text.at(end - 1) == u' ')
        --end;
    return text.mid(start, end - start);
}

LignesIni Lire_Ini(const QString &path)
{
    LignesIni result;
    if (!QFileInfo::exists(path))
        return result;
    result.existe = true;

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.erreur = file.errorString();
        return result;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result.erreur = file.errorString();
        return result;
    }

    QStringDecoder utf8(QStringDecoder::Utf8);
    QString content = utf8.decode(bytes);
    // A single invalid sequence sends the whole file through Latin-1, so an é stored as the byte
    // E9 still reads correctly.
    if (utf8.hasError())
        content = QString::fromLatin1(bytes);

    const QStringList lines = content.split(u'\n');
    for (QString line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        line = Sans_Blancs(line);
        if (line.isEmpty())
            break;
        result.lignes << line;
    }
    return result;
}

bool Ligne_Cle(const QString &line, const QString &key)
{
    const QString upper = line.toUpper();
    const QString k = key.toUpper();
    // The "=" is part of the match, which keeps MIRE from accepting a MIREVESTRAMO line.
    return upper.startsWith(k + u'=') || upper.startsWith(k + QStringLiteral(" ="));
}

std::optional<QString> Valeur_Entre_Guillemets(const QString &line)
{
    if (!line.endsWith(u'"'))
        return std::nullopt;
    const qsizetype first = line.indexOf(u'"');
    if (first >= line.size() - 1)
        return std::nullopt; // the final quote is the only one
    // For MIREVESTRAMO="a.png" the quotes are at 13 and 19, so 5 characters are taken from 14. A
    // pair of quotes with nothing between gives an empty value, not nullopt.
    return line.mid(first + 1, line.size() - 1 - (first + 1));
}

void Init_Params_Locaux()
{
    // Defaults come first, so a missing file or key leaves the picture on and no family file
    // named.
    Reglages.Mire_Active = true;
    Reglages.Mire_Plan.clear();

    const LignesIni ini = Lire_Ini(Fichier_Ini());
    for (const QString &line : ini.lignes) {
        if (Ligne_Cle(line, QStringLiteral("MIRE")) && line.right(3).toUpper() == QStringLiteral("OFF"))
            Reglages.Mire_Active = false;
        if (Ligne_Cle(line, QStringLiteral("MIREVESTRAMO"))) {
            if (const auto value = Valeur_Entre_Guillemets(line))
                Reglages.Mire_Plan = *value;
        }
    }
    if (!ini.erreur.isEmpty())
        ui::msg(QStringLiteral("Procedure Init_Params_Locaux : ") + ini.erreur);
}

} // namespace shell
