#include "techdata/codecompose.h"

#include "shell/traduction.h"

#include <utility>

namespace techdata {

using shell::TRAD;

namespace {

// Shared between windows by design: the composition window is modeless, and the code it
// composes waits for whichever article field next gets the focus.
QString codeCompose;

} // namespace

void Depose_Code_Compose(const QString &code)
{
    codeCompose = code;
}

QString Code_Compose_En_Attente()
{
    return codeCompose;
}

std::optional<QString> Prend_Code_Compose()
{
    if (codeCompose.isEmpty())
        return std::nullopt;
    return std::exchange(codeCompose, QString());
}

void Oublie_Code_Compose()
{
    codeCompose.clear();
}

namespace {

// The whole number at the start of a text, 0 when there is none.
int nombreEnTete(const QString &texte)
{
    const QString t = texte.trimmed();
    int fin = 0;
    while (fin < t.size() && t.at(fin).isDigit())
        ++fin;
    return fin == 0 ? 0 : t.left(fin).toInt();
}

} // namespace

ControleSegment Controle_Segment(const stock::Segment &segment, const QString &texte)
{
    ControleSegment r{true, texte, {}};
    const int longueur = nombreEnTete(segment.longueur);
    const int decimales = nombreEnTete(segment.nbrDec);
    auto refus = [&r](const QString &message) {
        r.accepte = false;
        r.message = message;
        return r;
    };

    if (segment.type == QLatin1String("C")) {
        if (r.texte.trimmed().size() != longueur)
            return refus(TRAD(QStringLiteral("Longueur obligatoire : ")) + segment.longueur +
                         TRAD(QStringLiteral(" caractères")));
        return r;
    }
    if (segment.type != QLatin1String("N"))
        return r;

    // Positions are counted on the text as typed over the length of the trimmed text:
    // a leading blank is a wrong character.
    const int utile = int(r.texte.trimmed().size());
    for (int i = 0; i < utile; ++i) {
        const QChar c = r.texte.at(i);
        if (!(c.isDigit() && c.unicode() < 128) && c != QLatin1Char('.'))
            return refus(TRAD(QStringLiteral("Champ numérique (chiffres ou .)")));
    }
    const int point = int(r.texte.lastIndexOf(QLatin1Char('.'))) + 1; // 0: none
    if (decimales != 0) {
        const int apres = int(r.texte.trimmed().size()) - point;
        if (apres > decimales)
            return refus(TRAD(QStringLiteral("Maximum ")) + segment.nbrDec + TRAD(QStringLiteral(" décimales")));
        if (apres < decimales)
            r.texte += QString(decimales - apres, QLatin1Char('0'));
    } else if (point != 0) {
        return refus(TRAD(QStringLiteral("Un nombre entier est attendu")));
    }
    const int taille = int(r.texte.trimmed().size());
    if (taille > longueur)
        return refus(TRAD(QStringLiteral("Longueur limitée à ")) + segment.longueur +
                     TRAD(QStringLiteral(" (chiffres ou .)")));
    if (taille < longueur)
        r.texte = (QString(20, QLatin1Char('0')) + r.texte).right(longueur);
    return r;
}

QString Compose_Suite_Code(const QStringList &textes)
{
    QString suite;
    for (const QString &t : textes)
        suite += t.trimmed();
    return suite;
}

} // namespace techdata
