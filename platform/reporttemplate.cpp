/*
 * Turns a report template's text into a Template and back again. Reading goes one way: load
 * decodes the file, parse walks its lines once, and a TemplateReader cuts each declaration into a
 * keyword and attributes, checks them and throws on the first bad one. Columns and objects go to
 * the table or section declared last, so the order of lines carries meaning. Writing goes through
 * toText, whose order and quoting must stay readable by parse, and save puts that text on disk.
 * The lookups at the end work on the lists that parse has filled or a caller has changed.
 */
#include "platform/reporttemplate.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

namespace rpt {

namespace {

const char *const Magic = "VESTRAMO-RPT";

// Used in both directions: parse looks a kind up by its word, toText looks the word up by its
// kind. toText uses the result without testing it, so a new SectionKind needs its pair here before
// it can be written.
const QList<QPair<SectionKind, QString>> &sectionNames()
{
    static const QList<QPair<SectionKind, QString>> names = {
        {SectionKind::ReportHeader, QStringLiteral("reportheader")},
        {SectionKind::PageHeader, QStringLiteral("pageheader")},
        {SectionKind::GroupHeader, QStringLiteral("groupheader")},
        {SectionKind::Details, QStringLiteral("details")},
        {SectionKind::GroupFooter, QStringLiteral("groupfooter")},
        {SectionKind::PageFooter, QStringLiteral("pagefooter")},
        {SectionKind::ReportFooter, QStringLiteral("reportfooter")},
    };
    return names;
}

// The names are matched with case when read, and a name not listed makes the template damaged.
// toText writes A4 for a page size that has no name here, so a new size must be added here to
// survive a save.
const QHash<QString, QPageSize::PageSizeId> &pageSizes()
{
    static const QHash<QString, QPageSize::PageSizeId> sizes = {
        {QStringLiteral("A4"), QPageSize::A4},
        {QStringLiteral("A3"), QPageSize::A3},
        {QStringLiteral("Letter"), QPageSize::Letter},
    };
    return sizes;
}

// One declaration cut into its parts, with its line number kept for error messages. Values are
// already unquoted and unescaped, and still plain text.
struct Line {
    int number = 0;
    QString keyword;
    QHash<QString, QString> attrs;
};

// Keeps nothing between lines except the name shown in errors; what has been declared so far lives
// in parse's Template.
class TemplateReader {
public:
    TemplateReader(const QString &source) : m_source(source) {}

    // Being noreturn, it lets callers go straight on after a failed check without returning a
    // value.
    [[noreturn]] void fail(int line, const QString &why) const
    {
        throw Error(err::TemplateDamaged, QStringLiteral("Modèle d'impression endommagé (%1, ligne %2) : %3")
                                              .arg(m_source)
                                              .arg(line)
                                              .arg(why));
    }

    // keyword key=value key="quoted \"value\"" ...
    Line split(const QString &text, int number) const
    {
        Line line;
        line.number = number;
        int i = 0;
        const int n = text.size();
        auto skipBlanks = [&] {
            while (i < n && text.at(i).isSpace())
                ++i;
        };
        skipBlanks();
        while (i < n && !text.at(i).isSpace())
            line.keyword += text.at(i++);
        // Blanks are skipped before the first pair and again after each one, so trailing blanks
        // end the loop instead of being read as a key.
        for (skipBlanks(); i < n; skipBlanks()) {
            // The key is all that stands before the next equals sign. A stray word is caught
            // either here, when no equals sign follows, or below: "foo x=1" gives the key "foo x",
            // refused for its space.
            const int eq = text.indexOf(u'=', i);
            if (eq < 0)
                fail(number, QStringLiteral("« clé=valeur » attendu"));
            // Blanks between a key and its equals sign are dropped, but a blank after the sign
            // ends an unquoted value at once and leaves it empty.
            const QString key = text.mid(i, eq - i).trimmed();
            if (key.isEmpty() || key.contains(u' '))
                fail(number, QStringLiteral("clé incorrecte"));
            i = eq + 1;
            QString value;
            // Only a quote right after the equals sign opens a quoted value, the form needed for
            // blanks inside a value.
            if (i < n && text.at(i) == u'"') {
                for (++i;; ++i) {
                    if (i >= n)
                        fail(number, QStringLiteral("guillemet fermant manquant"));
                    const QChar c = text.at(i);
                    if (c == u'"')
                        break;
                    // An escaped n is a line break; another escaped character stands for itself,
                    // which covers quotes and backslashes. A backslash that ends the line is kept
                    // as it is, and the missing closing quote is then reported.
                    if (c == u'\\' && i + 1 < n) {
                        const QChar e = text.at(++i);
                        value += e == u'n' ? QChar(u'\n') : e;
                    } else {
                        value += c;
                    }
                }
                // Steps over the closing quote, which the loop left in place.
                ++i;
            } else {
                // Without quotes a backslash has no special meaning: the characters are taken as
                // they are up to the next blank.
                while (i < n && !text.at(i).isSpace())
                    value += text.at(i++);
            }
            // A key given twice on a line keeps its last value.
            line.attrs.insert(key, value);
        }
        return line;
    }

    // An attribute that is there but empty fails just like one that is absent.
    QString need(const Line &line, const char *key) const
    {
        const auto it = line.attrs.constFind(QLatin1String(key));
        if (it == line.attrs.constEnd() || it->isEmpty())
            fail(line.number, QStringLiteral("« %1 » manquant").arg(QLatin1String(key)));
        return *it;
    }

    // The fallback serves only an absent attribute; one that is present but empty or not numeric
    // is an error. Numbers use a decimal point whatever the system's locale.
    double number(const Line &line, const char *key, double fallback) const
    {
        const auto it = line.attrs.constFind(QLatin1String(key));
        if (it == line.attrs.constEnd())
            return fallback;
        bool ok = false;
        const double value = it->toDouble(&ok);
        if (!ok)
            fail(line.number, QStringLiteral("« %1 » n'est pas un nombre").arg(QLatin1String(key)));
        return value;
    }

    // Checks the shape only: braces around the name and exactly one dot, so a formula name such as
    // "{@TOTAL}" is refused. Whether a table has the field is not looked at here; RowSource finds
    // out through resolveField.
    QString fieldName(const Line &line, const char *key) const
    {
        const QString name = need(line, key);
        if (!name.startsWith(u'{') || !name.endsWith(u'}') || name.count(u'.') != 1)
            fail(line.number, QStringLiteral("champ « %1 » incorrect").arg(name));
        return name;
    }

    // Reads the same attributes for each kind, with defaults for those left out; the kind matters
    // only for the text at the end.
    ReportObject object(const Line &line, ObjectKind kind) const
    {
        ReportObject o;
        o.kind = kind;
        o.name = line.attrs.value(QStringLiteral("name"));
        o.rect = QRectF(number(line, "x", 0), number(line, "y", 0), number(line, "w", 0), number(line, "h", 0));
        o.font.name = line.attrs.value(QStringLiteral("font"), o.font.name);
        o.font.size = number(line, "size", o.font.size);
        o.font.bold = number(line, "bold", 0) != 0;
        o.font.italic = number(line, "italic", 0) != 0;
        o.font.charset = int(number(line, "charset", 0));
        const QString align = line.attrs.value(QStringLiteral("align"), QStringLiteral("left"));
        if (align == QLatin1String("left"))
            o.align = Qt::AlignLeft;
        else if (align == QLatin1String("center"))
            o.align = Qt::AlignHCenter;
        else if (align == QLatin1String("right"))
            o.align = Qt::AlignRight;
        else
            fail(line.number, QStringLiteral("alignement « %1 » inconnu").arg(align));
        // Fractions are cut off. The default of -1 matches the one in ReportObject, and objectLine
        // leaves negative values out, so it survives a save.
        o.decimals = int(number(line, "decimals", -1));
        o.canGrow = number(line, "grow", 0) != 0;
        // A text object may be empty, but a field object without a formula is refused. A line
        // object leaves its text empty.
        if (kind == ObjectKind::Text)
            o.text = line.attrs.value(QStringLiteral("value"));
        else if (kind == ObjectKind::Field)
            o.text = need(line, "formula");
        return o;
    }

private:
    QString m_source;
};

// The reverse of the quoted branch of split. Backslashes are doubled so that C:\new is written
// "C:\\new" and reads back with its n, not as a line break. Real line breaks must become \n
// because parse cuts the text into lines before it looks at quotes.
QString quotedText(const QString &value)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : value) {
        if (c == u'"' || c == u'\\')
            out += u'\\';
        out += c == u'\n' ? QStringLiteral("\\n") : QString(c);
    }
    return out + u'"';
}

// Ten significant digits hide binary rounding, so 0.1 + 0.2 is written 0.3. The result has a
// decimal point and perhaps an exponent, both of which number reads back.
QString num(double value)
{
    return QString::number(value, 'g', 10);
}

QString objectLine(const ReportObject &o)
{
    // A line object is written with its rectangle alone; reading it back gives its other members
    // their defaults.
    if (o.kind == ObjectKind::Line)
        return QStringLiteral("    line x=%1 y=%2 w=%3 h=%4")
            .arg(num(o.rect.x()), num(o.rect.y()), num(o.rect.width()), num(o.rect.height()));
    QString line = QStringLiteral("    %1 name=%2 x=%3 y=%4 w=%5 h=%6 font=%7 size=%8 bold=%9")
                       .arg(o.kind == ObjectKind::Text ? QStringLiteral("text") : QStringLiteral("field"),
                            quotedText(o.name), num(o.rect.x()), num(o.rect.y()), num(o.rect.width()),
                            num(o.rect.height()), quotedText(o.font.name), num(o.font.size))
                       .arg(int(o.font.bold));
    line += QStringLiteral(" italic=%1 charset=%2 align=%3")
                .arg(int(o.font.italic))
                .arg(o.font.charset)
                .arg(o.align & Qt::AlignHCenter ? QStringLiteral("center")
                                                : o.align & Qt::AlignRight ? QStringLiteral("right")
                                                                           : QStringLiteral("left"));
    // Left out when they hold the value that object assumes for an absent attribute.
    if (o.decimals >= 0)
        line += QStringLiteral(" decimals=%1").arg(o.decimals);
    if (o.canGrow)
        line += QStringLiteral(" grow=1");
    // The text is appended, not passed to arg, so a "%1" inside a formula or a label is not taken
    // for a place to fill.
    line += o.kind == ObjectKind::Text ? QStringLiteral(" value=") : QStringLiteral(" formula=");
    return line + quotedText(o.text);
}

} // namespace

// Position 1 is fields[0]. A position out of range does not fail: it gives an empty field name,
// "{TABLE.}".
QString Table::fieldFullName(int position) const
{
    return QStringLiteral("{%1.%2}").arg(name, fields.value(position - 1));
}

// A missing path, a directory and a file that cannot be opened all give the same error. Only the
// file name, without its directory, goes on to parse for its messages.
Template Template::load(const QString &path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        throw Error(err::TemplateNotFound, QStringLiteral("Modèle d'impression introuvable : %1").arg(path));
    return parse(QString::fromUtf8(file.readAll()), QFileInfo(path).fileName());
}

// A single pass with no look ahead: a column needs a table before it, an object needs a section,
// and a group header or footer needs its group. The first error throws, so no half-read template
// is returned.
Template Template::parse(const QString &text, const QString &source)
{
    const TemplateReader reader(source);
    Template t;
    const QStringList lines = text.split(u'\n');
    bool headerSeen = false;
    for (int i = 0; i < lines.size(); ++i) {
        // Trimming makes indentation meaningless and removes the carriage return of Windows line
        // ends. Comment lines are dropped here, so they are lost when the template is saved again.
        const QString raw = lines.at(i).trimmed();
        if (raw.isEmpty() || raw.startsWith(u'#'))
            continue;
        if (!headerSeen) {
            const QStringList head = raw.split(u' ', Qt::SkipEmptyParts);
            if (head.size() != 2 || head.at(0) != QLatin1String(Magic))
                reader.fail(i + 1, QStringLiteral("ce n'est pas un modèle d'impression"));
            // A version that is not a number converts to 0 and is refused by the same test.
            if (head.at(1).toInt() < 1 || head.at(1).toInt() > Version)
                reader.fail(i + 1, QStringLiteral("version %1 non prise en charge").arg(head.at(1)));
            headerSeen = true;
            continue;
        }
        const Line line = reader.split(raw, i + 1);
        const QString &kw = line.keyword;
        if (kw == QLatin1String("page")) {
            const QString size = line.attrs.value(QStringLiteral("size"), QStringLiteral("A4"));
            if (!pageSizes().contains(size))
                reader.fail(i + 1, QStringLiteral("format « %1 » inconnu").arg(size));
            t.page.size = pageSizes().value(size);
            // Any orientation other than "landscape", or none, means portrait.
            t.page.orientation = line.attrs.value(QStringLiteral("orientation")) == QLatin1String("landscape")
                                     ? QPageLayout::Landscape
                                     : QPageLayout::Portrait;
            t.page.margin = reader.number(line, "margin", t.page.margin);
        } else if (kw == QLatin1String("table")) {
            // The location may be empty at this point, but RowSource refuses to open a table that
            // still has none. The field list starts empty and is filled by the column lines that
            // follow.
            t.tables.append({reader.need(line, "name"), line.attrs.value(QStringLiteral("location")), {},
                             line.attrs.value(QStringLiteral("role"))});
        } else if (kw == QLatin1String("column")) {
            if (t.tables.isEmpty())
                reader.fail(i + 1, QStringLiteral("colonne hors d'une table"));
            t.tables.last().fields.append(reader.need(line, "name"));
        } else if (kw == QLatin1String("link")) {
            t.links.append({reader.fieldName(line, "from"), reader.fieldName(line, "to")});
        } else if (kw == QLatin1String("formula")) {
            t.formulas.append({reader.need(line, "name"), line.attrs.value(QStringLiteral("text"))});
        } else if (kw == QLatin1String("selection")) {
            // A later selection line replaces an earlier one.
            t.selection = line.attrs.value(QStringLiteral("text"));
        } else if (kw == QLatin1String("sort")) {
            // Anything but "descending" sorts upwards, including no direction at all.
            t.sortFields.append({reader.fieldName(line, "field"),
                                 line.attrs.value(QStringLiteral("direction")) != QLatin1String("descending")});
        } else if (kw == QLatin1String("group")) {
            // The order of these lines sets the levels: the first is level 1, the outermost.
            t.groups.append(reader.fieldName(line, "field"));
        } else if (kw == QLatin1String("section")) {
            Section s;
            const QString kind = reader.need(line, "kind");
            auto it = std::find_if(sectionNames().begin(), sectionNames().end(),
                                   [&](const auto &p) { return p.second == kind; });
            if (it == sectionNames().end())
                reader.fail(i + 1, QStringLiteral("section « %1 » inconnue").arg(kind));
            s.kind = it->first;
            s.height = reader.number(line, "height", s.height);
            if (s.kind == SectionKind::GroupHeader || s.kind == SectionKind::GroupFooter) {
                s.group = int(reader.number(line, "group", 0));
                // The level must be given, since the default of 0 is out of range. With two groups
                // declared above, 1 and 2 pass and 3 is refused.
                if (s.group < 1 || s.group > t.groups.size())
                    reader.fail(i + 1, QStringLiteral("niveau de groupe %1 non déclaré").arg(s.group));
            }
            s.newPage = reader.number(line, "newpage", 0) != 0;
            t.sections.append(s);
        } else if (kw == QLatin1String("text") || kw == QLatin1String("field") || kw == QLatin1String("line")) {
            if (t.sections.isEmpty())
                reader.fail(i + 1, QStringLiteral("objet hors d'une section"));
            const ObjectKind kind = kw == QLatin1String("text")    ? ObjectKind::Text
                                  : kw == QLatin1String("field") ? ObjectKind::Field
                                                                 : ObjectKind::Line;
            t.sections.last().objects.append(reader.object(line, kind));
        } else {
            reader.fail(i + 1, QStringLiteral("mot-clé « %1 » inconnu").arg(kw));
        }
    }
    // Reached when the text holds nothing but blank and comment lines.
    if (!headerSeen)
        reader.fail(1, QStringLiteral("fichier vide"));
    return t;
}

// Groups must be written before sections, because parse checks a section's level against the
// groups read so far. For the same reason columns follow their own table and objects their own
// section.
QString Template::toText() const
{
    QStringList out;
    out << QStringLiteral("%1 %2").arg(QLatin1String(Magic)).arg(Version);
    const QString size = pageSizes().key(page.size, QStringLiteral("A4"));
    out << QStringLiteral("page size=%1 orientation=%2 margin=%3")
               .arg(size, page.orientation == QPageLayout::Landscape ? QStringLiteral("landscape")
                                                                     : QStringLiteral("portrait"),
                    num(page.margin));
    for (const Table &table : tables) {
        out << QStringLiteral("table name=%1 location=%2").arg(quotedText(table.name), quotedText(table.location))
                   + (table.role.isEmpty() ? QString() : QStringLiteral(" role=") + quotedText(table.role));
        for (const QString &field : table.fields)
            out << QStringLiteral("  column name=%1").arg(quotedText(field));
    }
    for (const Link &link : links)
        out << QStringLiteral("link from=%1 to=%2").arg(quotedText(link.from), quotedText(link.to));
    for (const FormulaField &f : formulas)
        out << QStringLiteral("formula name=%1 text=%2").arg(quotedText(f.name), quotedText(f.text));
    if (!selection.isEmpty())
        out << QStringLiteral("selection text=%1").arg(quotedText(selection));
    for (const SortField &s : sortFields)
        out << QStringLiteral("sort field=%1 direction=%2")
                   .arg(quotedText(s.field), s.ascending ? QStringLiteral("ascending") : QStringLiteral("descending"));
    for (const QString &g : groups)
        out << QStringLiteral("group field=%1").arg(quotedText(g));
    for (const Section &s : sections) {
        const auto it = std::find_if(sectionNames().begin(), sectionNames().end(),
                                     [&](const auto &p) { return p.first == s.kind; });
        QString line = QStringLiteral("section kind=%1 height=%2").arg(it->second, num(s.height));
        // Group 0 belongs to sections that are not tied to a group, and is also what parse leaves
        // when the attribute is absent.
        if (s.group > 0)
            line += QStringLiteral(" group=%1").arg(s.group);
        if (s.newPage)
            line += QStringLiteral(" newpage=1");
        out << line;
        for (const ReportObject &o : s.objects)
            out << objectLine(o);
    }
    // The final line break gives parse one last empty line, which it skips.
    return out.join(u'\n') + u'\n';
}

// The steps stop at the first failure. The target is replaced only by commit, so when opening or
// writing fails the temporary file is dropped and the target is not touched.
void Template::save(const QString &path) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(toText().toUtf8()) < 0 || !file.commit())
        throw Error(err::OutputFailed,
                    QStringLiteral("Impossible d'écrire le modèle %1 : %2").arg(path, file.errorString()));
}

// The reference points into the formulas list, so a caller can change the text in place but must
// not keep it across adding or removing formulas.
FormulaField &Template::formulaAt(int position)
{
    if (position < 1 || position > formulas.size())
        throw Error(err::NoSuchFormula, QStringLiteral("Le modèle n'a pas de formule n° %1 (il en a %2)")
                                            .arg(position)
                                            .arg(formulas.size()));
    return formulas[position - 1];
}

// Expects the braces and at sign, as in "{@SELECTION}". The pointer is good only until the
// formulas list changes.
FormulaField *Template::findFormula(const QString &fullName)
{
    for (FormulaField &f : formulas)
        if (f.fullName() == fullName)
            return &f;
    return nullptr;
}

// Also null for 0 and below. As with formulas, the pointer does not outlive a change to the tables
// list.
Table *Template::tableAt(int position)
{
    return position >= 1 && position <= tables.size() ? &tables[position - 1] : nullptr;
}

// Tables are searched in order and the first match wins: "{tmp_impof.numof}" comes back as
// "{TMP_IMPOF.NumOF}". RowSource depends on getting the template's spelling, as it then compares
// the table name with case.
QString Template::resolveField(const QString &fullName) const
{
    for (const Table &table : tables)
        for (int i = 1; i <= table.fields.size(); ++i)
            if (table.fieldFullName(i).compare(fullName, Qt::CaseInsensitive) == 0)
                return table.fieldFullName(i);
    return {};
}

} // namespace rpt
