#include "platform/reportsource.h"

#include "platform/sqlitedialect.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace rpt {

namespace {

[[noreturn]] void noLocation(const QString &why)
{
    throw Error(err::NoLocation, why);
}

// "{TABLE.FIELD}" -> table index and field, both as the template spells them.
std::pair<int, QString> split(const Template &report, const QString &fullName)
{
    const QString spelled = report.resolveField(fullName);
    if (spelled.isEmpty())
        throw Error(err::FormulaSyntax, QStringLiteral("Champ inconnu du modèle : %1").arg(fullName));
    const QString inner = spelled.mid(1, spelled.size() - 2);
    const QString table = inner.section(u'.', 0, 0);
    for (int i = 0; i < report.tables.size(); ++i)
        if (report.tables.at(i).name == table)
            return {i, inner.section(u'.', 1)};
    throw Error(err::FormulaSyntax, QStringLiteral("Champ inconnu du modèle : %1").arg(fullName));
}

QString columnSql(const Template &report, const QString &fullName)
{
    const auto [table, field] = split(report, fullName);
    return QStringLiteral("t%1.%2").arg(table + 1).arg(db::sqlite::quoteId(field));
}

Value convert(const db::Value &v, db::FieldType type)
{
    if (v.isNull())
        return {};
    switch (type) {
    case db::FieldType::Text:
    case db::FieldType::Memo:
        return Value(v.toString());
    case db::FieldType::Date: {
        // Read as a day or a moment already: taken as it is, without formatting it again.
        if (v.kind() == db::Value::Kind::Date)
            return Value(v.toDate());
        if (v.kind() == db::Value::Kind::DateTime)
            return Value(v.toDateTime());
        // Days alone are stored as "yyyy-MM-dd"; a longer text holds a time as well.
        if (v.toString().size() <= 10)
            return Value(v.toDate());
        return Value(v.toDateTime());
    }
    case db::FieldType::Boolean:
        return Value(v.toBool());
    default:
        return Value(v.toDouble());
    }
}

// The record selection split at its top-level "and"s; nothing when it holds a quote left
// open.
std::optional<QStringList> conjuncts(const QString &formula)
{
    QStringList parts;
    bool quoted = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i < formula.size(); ++i) {
        if (formula.at(i) == u'\'') {
            quoted = !quoted;
        } else if (!quoted && formula.at(i).isSpace() && formula.mid(i + 1, 4).compare(QLatin1String("and "),
                                                                                       Qt::CaseInsensitive) == 0) {
            parts << formula.mid(start, i - start);
            start = i + 4;
            i += 3;
        }
    }
    if (quoted)
        return std::nullopt;
    parts << formula.mid(start);
    return parts;
}

} // namespace

std::optional<RowSource::Prefilter> RowSource::prefilter(const Template &report, const QString &selection) const
{
    // {TABLE.FIELD} compared with Date (y, m, d) or with a text literal.
    static const QRegularExpression comparison(QStringLiteral(
        R"(^\s*(\{[^{}]+\})\s*(>=|<=|=|<|>)\s*(?:Date\s*\(\s*(\d{1,4})\s*,\s*(\d{1,2})\s*,\s*(\d{1,2})\s*\)|'((?:[^']|'')*)')\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    const std::optional<QStringList> parts = conjuncts(selection);
    if (selection.trimmed().isEmpty() || !parts)
        return std::nullopt;
    Prefilter p;
    QStringList conditions;
    for (const QString &part : *parts) {
        const QRegularExpressionMatch m = comparison.match(part);
        if (!m.hasMatch())
            return std::nullopt;
        const int column = this->column(report.resolveField(m.captured(1)));
        if (column < 0)
            return std::nullopt;
        const db::FieldType type = m_types[size_t(column)];
        const QString sql = columnSql(report, m.captured(1));
        const QString op = m.captured(2);
        if (m.capturedLength(3) > 0) {
            const QDate day(m.captured(3).toInt(), m.captured(4).toInt(), m.captured(5).toInt());
            if (!day.isValid() || type != db::FieldType::Date)
                return std::nullopt;
            // Whole days: a stored time of day never puts a row outside its day here.
            const QString from = day.toString(Qt::ISODate), after = day.addDays(1).toString(Qt::ISODate);
            if (op != QLatin1String("<") && op != QLatin1String("<=")) {
                conditions << sql + QStringLiteral(" >= ?");
                p.values << from;
            }
            if (op != QLatin1String(">") && op != QLatin1String(">=")) {
                conditions << sql + QStringLiteral(" < ?");
                p.values << after;
            }
        } else {
            // Text columns compare ignoring case: only equality keeps every row the formula keeps.
            if (op != QLatin1String("=") || (type != db::FieldType::Text && type != db::FieldType::Memo))
                return std::nullopt;
            conditions << sql + QStringLiteral(" = ?");
            p.values << m.captured(6).replace(QStringLiteral("''"), QStringLiteral("'"));
        }
    }
    p.where = conditions.join(QStringLiteral(" AND "));
    return p;
}

RowSource::RowSource(const Template &report)
{
    if (report.tables.isEmpty())
        noLocation(QStringLiteral("Le modèle n'a pas de table"));
    // One alias per distinct file: the first table's file is the main one.
    QStringList files;
    QStringList selects;
    QString from;
    for (int i = 0; i < report.tables.size(); ++i) {
        const Table &table = report.tables.at(i);
        if (table.location.isEmpty())
            noLocation(QStringLiteral("La table %1 n'a pas d'emplacement").arg(table.name));
        if (!QFileInfo(table.location).isFile())
            noLocation(QStringLiteral("Emplacement de la table %1 introuvable : %2").arg(table.name, table.location));
        const QString file = QDir::cleanPath(QFileInfo(table.location).absoluteFilePath());
        const db::Database schema = files.isEmpty() || file != files.first()
                                        ? db::Database::open(table.location, true)
                                        : m_base;
        if (files.isEmpty())
            m_base = schema;
        if (!schema.hasTable(table.name) && !schema.hasView(table.name))
            noLocation(QStringLiteral("La table %1 n'existe pas dans %2").arg(table.name, table.location));
        const QList<db::FieldInfo> infos = schema.fields(table.name);
        for (int f = 0; f < table.fields.size(); ++f) {
            const QString &field = table.fields.at(f);
            const auto info = std::find_if(infos.begin(), infos.end(), [&](const db::FieldInfo &fi) {
                return fi.name.compare(field, Qt::CaseInsensitive) == 0;
            });
            if (info == infos.end())
                noLocation(QStringLiteral("Le champ %1 n'existe pas dans la table %2 de %3")
                               .arg(field, table.name, table.location));
            // Formulas mostly spell a field as the template does: found without lowering.
            m_columns.insert(table.fieldFullName(f + 1), int(m_types.size()));
            m_columns.insert(table.fieldFullName(f + 1).toLower(), int(m_types.size()));
            m_types.push_back(info->type);
            selects << QStringLiteral("t%1.%2").arg(i + 1).arg(db::sqlite::quoteId(field));
        }

        if (!files.contains(file)) {
            files << file;
            if (files.size() > 1) {
                const QString alias = QStringLiteral("rpt%1").arg(files.size());
                m_base.attach(table.location, alias);
                m_attached << alias;
            }
        }
        const int slot = int(files.indexOf(file));
        const QString prefix = slot == 0 ? QString() : QStringLiteral("rpt%1.").arg(slot + 1);
        const QString source = prefix + db::sqlite::quoteId(table.name) + QStringLiteral(" AS t%1").arg(i + 1);
        if (i == 0) {
            from = source;
            continue;
        }
        // Join on every link between this table and an earlier one. A table linked to none
        // (a one-row parameter table) joins every row, and an empty one leaves the rows
        // with its fields Null instead of emptying the report.
        QStringList on;
        for (const Link &link : report.links) {
            const auto a = split(report, link.from);
            const auto b = split(report, link.to);
            if ((a.first == i && b.first < i) || (b.first == i && a.first < i))
                on << columnSql(report, link.from) + QStringLiteral(" = ") + columnSql(report, link.to);
        }
        from += QStringLiteral(" LEFT JOIN ") + source + QStringLiteral(" ON ")
                + (on.isEmpty() ? QStringLiteral("1 = 1") : on.join(QStringLiteral(" AND ")));
    }

    // Groups come first so that a group's rows follow each other.
    QStringList order;
    for (const QString &group : report.groups)
        order << columnSql(report, group) + QStringLiteral(" COLLATE NOCASE");
    for (const SortField &sort : report.sortFields)
        order << columnSql(report, sort.field) + QStringLiteral(" COLLATE NOCASE")
                     + (sort.ascending ? QString() : QStringLiteral(" DESC"));
    if (selects.isEmpty())
        noLocation(QStringLiteral("Le modèle ne lit aucun champ"));
    QString sql = QStringLiteral("SELECT ") + selects.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + from;
    const std::optional<Prefilter> filter = prefilter(report, report.selection);
    if (filter)
        sql += QStringLiteral(" WHERE ") + filter->where;
    if (!order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    m_query = m_base.query(sql, filter ? filter->values : db::Values());
    m_row.resize(m_types.size());
}

RowSource::~RowSource()
{
    m_query.reset();
    for (const QString &alias : m_attached) {
        try {
            m_base.detach(alias);
        } catch (const db::Error &) {
            // The connection goes away with the report anyway.
        }
    }
}

bool RowSource::next()
{
    if (!m_query->next())
        return false;
    for (size_t i = 0; i < m_types.size(); ++i) {
        // A text or a Null that the previous row held already is kept: the rows of a group
        // repeat their header's fields, and making each value again costs more than
        // comparing it.
        const Value &held = m_row[i];
        if (held.isNull() ? m_query->holdsNull(int(i))
                          : held.kind() == Value::Kind::String && m_query->holdsText(int(i), held.string()))
            continue;
        m_row[i] = convert(m_query->value(int(i)), m_types[i]);
    }
    return true;
}

} // namespace rpt
