#include "shell/traduction.h"

#include "platform/codepage.h"
#include "platform/prompts.h"
#include "platform/runerror.h"
#include "shell/arret.h"
#include "shell/fichier_ini.h"
#include "shell/schema_locale.h"
#include "shell/schema_trad.h"
#include "shell/vue_etat.h"

#include <QFileInfo>
#include <QHash>

#include <cmath>
#include <memory>

namespace shell {

namespace {

const QString CodePage = QStringLiteral("windows-1250");

struct Traduction {
    QString stockee;
    QString convertie;    // the stored text through the conversion, once asked for
    QString jeuConverti;  // the character set of that conversion
};

// The translation in force: the texts of the language loaded and the font that goes with
// them. No text: no language in force.
struct EnVigueur {
    QHash<QString, Traduction> textes;
    QString police;
};

EnVigueur &enVigueur()
{
    static EnVigueur e;
    return e;
}

QHash<QString, Traduction> &table()
{
    return enVigueur().textes;
}

std::unique_ptr<codepage::Converter> &converter()
{
    static std::unique_ptr<codepage::Converter> c;
    return c;
}

// The value of an ini line for a key of the translation: every "KEY=" and then every
// "KEY =" taken out (capitals only, as written), the rest trimmed.
QString plainValue(QString line, const QString &key)
{
    line.remove(key + u'=');
    line.remove(key + QStringLiteral(" ="));
    return Sans_Blancs(line);
}

bool keyOf(const QString &line, const QString &key)
{
    const QString upper = line.toUpper();
    return upper.startsWith(key + u'=') || upper.startsWith(key + QStringLiteral(" ="));
}

// The integer part of a number written in the ini file; anything else is a type mismatch.
short integerPart(const QString &value)
{
    QString v = Sans_Blancs(value);
    v.replace(u',', u'.');
    bool ok = false;
    const double number = v.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        rt::typeMismatch();
    const double whole = std::floor(number);
    if (whole < -32768 || whole > 32767)
        rt::overflow();
    return short(whole);
}

// The rows of TTRAD that have a text in the language, in the order of their French text.
QList<QPair<QString, QString>> readTranslations(short langue, const QString &tradPath, const db::Database &locale)
{
    const QString column = schema::tradColumn(langue);
    const QString alias = QStringLiteral("BDTRAD");
    QList<QPair<QString, QString>> rows;
    locale.attach(tradPath, alias);
    try {
        db::Query q = locale.query(QStringLiteral("SELECT T_VALEUR, %1 FROM %2.TTRAD "
                                                  "WHERE %1 IS NOT NULL AND %1 <> '' ORDER BY T_VALEUR")
                                       .arg(column, alias));
        while (q.next())
            rows.append({q.value(0).toString(), q.value(1).toString()});
    } catch (...) {
        locale.detach(alias);
        throw;
    }
    locale.detach(alias);
    return rows;
}

void loadTranslations(EtatReglages &reglages, const QString &tradPath, const db::Database &locale)
{
    const QList<QPair<QString, QString>> rows = readTranslations(reglages.Langue, tradPath, locale);
    if (rows.isEmpty()) {
        reglages.Langue = 0; // no text of that language: nothing is in force
        return;
    }

    // The work table keeps the copy for the windows that list it; TRAD itself reads the
    // hash, where the first row of a text (letter case aside) wins.
    QHash<QString, Traduction> loaded;
    {
        db::Transaction t(locale);
        const QString insert = QStringLiteral("INSERT INTO %1 (T_ABREGE, T_VALEUR, T_TRAD) VALUES (?, ?, ?)")
                                   .arg(locale.table(QStringLiteral("TMP_TRAD")));
        for (const auto &[valeur, traduction] : rows) {
            locale.execute(insert, {valeur.left(20), valeur, traduction});
            const QString key = valeur.toUpper();
            if (!loaded.contains(key))
                loaded.insert(key, {traduction, {}, {}});
        }
        for (const schema::IndexTravail &w : schema::workTableIndexes())
            if (w.table == QStringLiteral("TMP_TRAD"))
                locale.createIndex(w.table, w.index);
        t.commit();
    }
    enVigueur() = {std::move(loaded), reglages.Police};
}

} // namespace

codepage::Converter &Conv_Texte()
{
    auto &c = converter();
    if (!c)
        c = std::make_unique<codepage::Converter>();
    return *c;
}

bool Conv_Texte_Cree()
{
    return converter() != nullptr;
}

int Nombre_Traductions()
{
    return int(table().size());
}

bool Traduction_En_Vigueur()
{
    return !table().isEmpty();
}

QString Police_Traduction()
{
    return enVigueur().police;
}

void Ferme_Trad()
{
    enVigueur() = {};
}

void Ouvre_Trad(EtatReglages &reglages, const QString &fichierTrad, const db::Database &locale)
{
    reglages.Langue = 0;
    reglages.Charset = 0;
    reglages.Police.clear();
    Ferme_Trad();

    const QString ini = Fichier_Ini();
    if (!QFileInfo::exists(ini))
        return;

    try {
        const LignesIni lines = Lire_Ini(ini);
        if (!lines.erreur.isEmpty())
            throw db::Error(db::err::General, lines.erreur);

        std::optional<QString> language;
        std::optional<QString> charset;
        QString font;
        for (const QString &line : lines.lignes) {
            if (keyOf(line, QStringLiteral("LANGUE")))
                language = plainValue(line, QStringLiteral("LANGUE"));
            else if (keyOf(line, QStringLiteral("CHARSET")))
                charset = plainValue(line, QStringLiteral("CHARSET"));
            else if (keyOf(line, QStringLiteral("FONT")))
                font = plainValue(line, QStringLiteral("FONT"));
        }

        reglages.Langue = language ? integerPart(*language) : short(0);
        if (reglages.Langue == 0)
            return;
        reglages.Charset = charset ? integerPart(*charset) : short(0);
        reglages.Police = font;

        if (!QFileInfo::exists(fichierTrad)) {
            ui::msg(QStringLiteral("Base de traduction non trouvée (Translation database not found)"));
            Arreter_Programme();
        }
        loadTranslations(reglages, fichierTrad, locale);
    } catch (const db::Error &e) {
        // Without its table a language in force would fail at every text: go on in French.
        const short langue = reglages.Langue;
        reglages.Langue = 0;
        Ferme_Trad();
        // A language the translation data base has no column for is the likely typo.
        const QString texte =
            e.number() == db::err::NoSuchField
                ? QStringLiteral("La base de traduction n'a pas de textes pour la langue %1 (LANGUE du fichier "
                                 "d'initialisation) : le programme continue en français.\n(Détail : %2)")
                      .arg(langue)
                      .arg(e.description())
                : e.userMessage();
        ui::msg(QStringLiteral("Procedure Ouvre_Trad : ") + texte);
    }
}

namespace {

// The row of the text without its outer blanks, and where those blanks end and begin.
Traduction *find(const QString &text, qsizetype &start, qsizetype &end)
{
    start = 0;
    end = text.size();
    while (start < end && text.at(start) == u' ')
        ++start;
    while (end > start && text.at(end - 1) == u' ')
        --end;
    auto &t = table();
    const QString key = (start == 0 && end == text.size()) ? text.toUpper() : text.mid(start, end - start).toUpper();
    const auto it = t.find(key);
    return it == t.end() ? nullptr : &it.value();
}

// The translation with the text's outer blanks around it; no copy when it has none.
QString withBlanks(const QString &text, qsizetype start, qsizetype end, const QString &translation)
{
    if (start == 0 && end == text.size())
        return translation;
    return text.left(start) + translation + text.mid(end);
}

} // namespace

QString TRAD(const QString &text)
{
    if (!Traduction_En_Vigueur())
        return text;
    qsizetype start = 0;
    qsizetype end = 0;
    Traduction *entry = find(text, start, end);
    if (!entry)
        return text;
    codepage::Converter &conv = Conv_Texte();
    if (entry->jeuConverti.isNull() || entry->jeuConverti != conv.charset()) {
        entry->convertie = conv.convert(entry->stockee, CodePage);
        entry->jeuConverti = conv.charset().isNull() ? QStringLiteral("") : conv.charset();
    }
    return withBlanks(text, start, end, entry->convertie);
}

QString TRAD_Brut(const QString &text)
{
    if (!Traduction_En_Vigueur())
        return text;
    qsizetype start = 0;
    qsizetype end = 0;
    const Traduction *entry = find(text, start, end);
    return entry ? withBlanks(text, start, end, entry->stockee) : text;
}

} // namespace shell
