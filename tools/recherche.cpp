/*
 * Builds a criterion from a typed value and tests the rows of a list against it. Critere_Recherche
 * picks the kind of comparison from the cell type; Cherche_Ligne then scans one field, gives each
 * stored value the kind of its field through typee, and lets Satisfait decide. Text criteria end
 * in texteSatisfait, which compares with the field as displayed, not as stored. A row found can be
 * passed back as `apres` to go on to the next match.
 */
#include "tools/recherche.h"

#include "platform/database.h"
#include "platform/dberror.h"
#include "platform/gridformat.h"
#include "platform/gridsource.h"
#include "platform/runerror.h"
#include "shell/valeurs.h"

#include <cmath>

namespace tools {

namespace {

bool estNombre(const db::Value &v)
{
    using K = db::Value::Kind;
    return v.kind() == K::Long || v.kind() == K::Double || v.kind() == K::Currency;
}

// A field as the user reads it in a list: dates dd/mm/yyyy, numbers with the decimal comma.
QString texteChamp(const db::Value &v)
{
    switch (v.kind()) {
    case db::Value::Kind::Date:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case db::Value::Kind::DateTime:
        return v.wallClockTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    case db::Value::Kind::Double:
    case db::Value::Kind::Currency:
        // Fifteen significant digits hide binary rounding: a stored 0.1 + 0.2 reads "0,3", not
        // "0,30000000000000004".
        return QString::number(v.toDouble(), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
    default:
        return v.toString();
    }
}

bool texteSatisfait(const CritereRecherche &c, const db::Value &champ)
{
    const QString f = texteChamp(champ);
    QString t = c.texte;
    if (estNombre(champ))
        t.replace(QLatin1Char('.'), QLatin1Char(',')); // either mark is typed for a number
    switch (c.mode) {
    case ModeRecherche::ChampEntier:
        return db::Database::compareText(f, t) == 0;
    case ModeRecherche::DebutChamp:
        // With "Du" typed, "Dupont" is cut to "Du" and matches. An empty typed text begins every
        // field that gets here.
        return f.size() >= t.size() && db::Database::compareText(f.left(t.size()), t) == 0;
    case ModeRecherche::NImporteOu:
        return !f.isEmpty() && f.contains(t, Qt::CaseInsensitive); // an empty field contains nothing
    }
    return false;
}

// The stored value in the kind of its field: dates are stored as ISO text.
db::Value typee(const db::Value &v, db::FieldType type)
{
    if (v.isNull() || v.kind() != db::Value::Kind::Text)
        return v;
    if (type == db::FieldType::Date) {
        const QString s = v.toString();
        // "2024-03-05" has ten characters and becomes a plain date; "2024-03-05 14:30:00" is
        // longer and keeps its time, so texteChamp shows it.
        return s.size() > 10 ? db::Value(v.wallClockTime()) : db::Value(v.toDate());
    }
    return v;
}

} // namespace

std::optional<CritereRecherche> Critere_Recherche(int typeCellule, ModeRecherche mode, const QString &valeur)
{
    CritereRecherche c;
    c.mode = mode;
    switch (typeCellule) {
    case 0:
        c.genre = CritereRecherche::Genre::Date;
        c.date = grid::parseDate(valeur.trimmed());
        // An invalid date must not reach Satisfait, where it would equal that of a field without a
        // valid date.
        if (!c.date.isValid())
            rt::typeMismatch();
        return c;
    case 2:
    case 3:
        c.genre = CritereRecherche::Genre::Nombre;
        c.nombre = shell::Val_Num(valeur);
        return c;
    case 10: {
        const QString mot = valeur.trimmed().toUpper();
        c.genre = CritereRecherche::Genre::OuiNon;
        if (mot == u"OUI" || mot == u"VRAI" || mot == u"TRUE")
            c.oui = true;
        else if (mot == u"NON" || mot == u"FAUX" || mot == u"FALSE")
            c.oui = false;
        else
            return std::nullopt;
        return c;
    }
    default:
        c.genre = CritereRecherche::Genre::Texte;
        c.texte = valeur;
        return c;
    }
}

bool Satisfait(const CritereRecherche &critere, const db::Value &champ)
{
    if (champ.isNull())
        return false;
    switch (critere.genre) {
    case CritereRecherche::Genre::Date:
        // Only the day counts: a field at 05/03/2024 14:30 meets the criterion 05/03/2024.
        return champ.toDate() == critere.date;
    case CritereRecherche::Genre::Nombre: {
        bool lu = estNombre(champ);
        // A number held as text counts too if the whole text reads in the C locale: "12.5" does,
        // "12,5" does not.
        const double v = lu ? champ.toDouble() : champ.toString().toDouble(&lu);
        if (!lu)
            return false;
        // The tolerance is 1e-9 up to a magnitude of 1, then grows with the larger value: around 2
        // 000 000 it is 0.002.
        return std::abs(v - critere.nombre) <= 1e-9 * std::max({1.0, std::abs(v), std::abs(critere.nombre)});
    }
    case CritereRecherche::Genre::OuiNon:
        return champ.toBool() == critere.oui;
    case CritereRecherche::Genre::Texte:
        return texteSatisfait(critere, champ);
    }
    return false;
}

qint64 Cherche_Ligne(const grid::RecordSource &source, const QString &champ, const CritereRecherche &critere,
                     qint64 apres)
{
    const int index = source.fieldIndex(champ);
    if (index < 0)
        throw db::Error(db::err::NoSuchField, QStringLiteral("Le champ %1 n'est pas lu par la liste.").arg(champ));
    const db::FieldType type = source.fieldType(index);
    qint64 ligne = apres;
    qint64 trouvee = 0;
    source.scanField(apres, index, [&](const db::Value &valeur) {
        // Raised before the test, since the scan starts after `apres`: with apres = 4 the first
        // value seen is row 5. Returning false ends the scan at the first match.
        ++ligne;
        if (Satisfait(critere, typee(valeur, type))) {
            trouvee = ligne;
            return false;
        }
        return true;
    });
    return trouvee;
}

} // namespace tools
