// Evaluating formula trees, and the values they give.

#include "platform/reportformulanode.h"
#include "platform/daytext.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace rpt {

// A plain date stands for midnight of its day.
QDateTime Value::dateTime() const
{
    if (m_kind == Kind::Date)
        return QDateTime(m_data.toDate(), QTime(0, 0));
    return m_data.toDateTime();
}

// A negative decimals asks for the shortest form: six decimals are written, then the zeros at the
// end and a bare decimal point go. With a decimal comma, 2.5 passes from "2,500000" to "2,5" and 3
// from "3,000000" to "3".
QString Value::toText(int decimals) const
{
    switch (m_kind) {
    case Kind::Null:
        return {};
    case Kind::String:
        return string();
    case Kind::Number: {
        QLocale locale;
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        QString text = locale.toString(number(), 'f', decimals >= 0 ? decimals : 6);
        // Nothing to trim nor any sign to drop: the locale's characters are not asked for.
        if (decimals >= 0 && !std::signbit(number()))
            return text;
        const QString point = locale.decimalPoint();
        const QString zero = locale.zeroDigit();
        // Without the test for the point, trimming would eat the zeros of a whole number and turn
        // "100" into "1".
        if (decimals < 0 && text.contains(point)) {
            while (text.endsWith(zero))
                text.chop(zero.size());
            if (text.endsWith(point))
                text.chop(point.size());
        }
        // A small negative value rounded away shows as zero, without its sign: "-0,00" is no number.
        const QString minus = locale.negativeSign();
        // The sign goes when zeros and the point are the sole characters after it: -0.004 with two
        // decimals becomes "0,00", while -0.5 keeps its sign because of the 5.
        if (text.startsWith(minus)
            && std::all_of(text.cbegin() + minus.size(), text.cend(), [&](QChar c) {
                   return zero.contains(c) || point.contains(c);
               }))
            text.remove(0, minus.size());
        return text;
    }
    case Kind::Date:
        return db::frenchDayText(date());
    case Kind::DateTime:
        return dateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    case Kind::Boolean:
        return boolean() ? QStringLiteral("True") : QStringLiteral("False");
    }
    return {};
}

// Stricter than "=" in a formula, which goes through compare: here a Date and a DateTime of the
// same day differ.
bool Value::operator==(const Value &other) const
{
    return m_kind == other.m_kind && m_data == other.m_data;
}

namespace {

using Type = Formula::Node::Type;
using NodePtr = std::shared_ptr<const Formula::Node>;

[[noreturn]] void evalError(const QString &what)
{
    throw Error(err::FormulaEval, QStringLiteral("Erreur à l'évaluation de la formule : %1").arg(what));
}

using Kind = Value::Kind;

bool isDateKind(const Value &v)
{
    return v.kind() == Kind::Date || v.kind() == Kind::DateTime;
}

// Converts nothing: a text such as "12" is refused, and so is Null, which callers sort out
// beforehand. where is the operator or function name shown in the message.
double needNumber(const Value &v, const QString &where)
{
    if (v.kind() != Kind::Number)
        evalError(QStringLiteral("un nombre est attendu (%1)").arg(where));
    return v.number();
}

QString needString(const Value &v, const QString &where)
{
    if (v.kind() != Kind::String)
        evalError(QStringLiteral("une chaîne est attendue (%1)").arg(where));
    return v.string();
}

// A date compares with a date-time on the day alone, so that "<= Date (...)" keeps
// the whole last day.
int compare(const Value &a, const Value &b, const QString &op)
{
    // Texts compare without regard to case, so "Oui" = "OUI" holds in a formula.
    if (a.kind() == Kind::String && b.kind() == Kind::String)
        return a.string().compare(b.string(), Qt::CaseInsensitive);
    if (a.kind() == Kind::Number && b.kind() == Kind::Number)
        return a.number() < b.number() ? -1 : (a.number() > b.number() ? 1 : 0);
    if (a.kind() == Kind::Boolean && b.kind() == Kind::Boolean)
        return int(a.boolean()) - int(b.boolean());
    // A single Date among the two is enough to drop the time: 31 March 14:00 <= 31 March holds.
    // Two date-times compare to their full time.
    if (isDateKind(a) && isDateKind(b)) {
        if (a.kind() == Kind::Date || b.kind() == Kind::Date)
            return a.date() < b.date() ? -1 : (a.date() > b.date() ? 1 : 0);
        return a.dateTime() < b.dateTime() ? -1 : (a.dateTime() > b.dateTime() ? 1 : 0);
    }
    // Mixed kinds, such as a text and a number, stop the evaluation instead of comparing as
    // different. Null does not get this far, as binary answers for it first.
    evalError(QStringLiteral("types incompatibles pour « %1 »").arg(op));
}

// Evaluates a condition for if, not, and, or. Null counts as false, so "not" applied to a Null
// value gives true; a number or a text is an error rather than being read as true or false.
bool truth(const Formula::Node &node, const Context &ctx)
{
    const Value v = evaluate(node, ctx);
    if (v.isNull())
        return false;
    if (v.kind() != Kind::Boolean)
        evalError(QStringLiteral("une condition vraie ou fausse est attendue"));
    return v.boolean();
}

// Tells binary which operators answer false on a Null operand. A comparison operator missing from
// this list would give Null there instead.
bool isComparison(const QString &op)
{
    static const QStringList ops = {QStringLiteral("="), QStringLiteral("<>"), QStringLiteral("<"),
                                    QStringLiteral("<="), QStringLiteral(">"), QStringLiteral(">=")};
    return ops.contains(op);
}

Value binary(const QString &op, const Value &a, const Value &b)
{
    // Handled before the Null test so that a Null operand joins as empty text instead of making
    // the whole result Null. Numbers take their shortest form: "Lot " & 3 gives "Lot 3".
    if (op == QLatin1String("&"))
        return Value(a.toText() + b.toText());
    // A Null field compares false to anything and makes arithmetic Null.
    if (a.isNull() || b.isNull())
        return isComparison(op) ? Value(false) : Value();
    if (op == QLatin1String("="))
        return Value(compare(a, b, op) == 0);
    if (op == QLatin1String("<>"))
        return Value(compare(a, b, op) != 0);
    if (op == QLatin1String("<"))
        return Value(compare(a, b, op) < 0);
    if (op == QLatin1String("<="))
        return Value(compare(a, b, op) <= 0);
    if (op == QLatin1String(">"))
        return Value(compare(a, b, op) > 0);
    if (op == QLatin1String(">="))
        return Value(compare(a, b, op) >= 0);
    // Two texts are joined and a Date moves by whole days, the fraction being cut: adding 1.9
    // moves it by 1. The Date has to stand on the left; other mixtures end in needNumber's error.
    if (op == QLatin1String("+")) {
        if (a.kind() == Kind::String && b.kind() == Kind::String)
            return Value(a.string() + b.string());
        if (a.kind() == Kind::Date && b.kind() == Kind::Number)
            return Value(a.date().addDays(qint64(b.number())));
        return Value(needNumber(a, op) + needNumber(b, op));
    }
    if (op == QLatin1String("-")) {
        // Counts from b to a, so the result is positive when a is the later day: 10 March - 1
        // March gives 9.
        if (a.kind() == Kind::Date && b.kind() == Kind::Date)
            return Value(double(b.date().daysTo(a.date())));
        if (a.kind() == Kind::Date && b.kind() == Kind::Number)
            return Value(a.date().addDays(-qint64(b.number())));
        return Value(needNumber(a, op) - needNumber(b, op));
    }
    if (op == QLatin1String("*"))
        return Value(needNumber(a, op) * needNumber(b, op));
    // The operator left at this point is "/". Its divisor is tested first, so that a zero gives a
    // message instead of an infinite value.
    const double divisor = needNumber(b, op);
    if (divisor == 0)
        evalError(QStringLiteral("division par zéro"));
    return Value(needNumber(a, op) / divisor);
}

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3. Negative decimals round before the
// point: 1234 with -2 is scaled to 12.34, rounded to 12 and brought back to 1200.
double roundHalfAway(double x, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::round(x * scale) / scale;
}

// Runs a function on arguments already evaluated. name is in lower case and the number of
// arguments was checked by Parser::identifier, which is why a[0] and a[1] are read without a test
// of the size.
Value call(const QString &name, const std::vector<Value> &a, const Context &ctx)
{
    if (name == QLatin1String("pagenumber"))
        return Value(ctx.pageNumber());
    if (name == QLatin1String("currentdate"))
        return Value(QDate::currentDate());
    // Has to come before the loop below, which would answer Null for a Null argument.
    if (name == QLatin1String("isnull"))
        return Value(a[0].isNull());
    // One Null argument makes the result Null, except for ToText, which gives an empty text.
    for (const Value &v : a)
        if (v.isNull())
            return name == QLatin1String("totext") ? Value(QString()) : Value();
    if (name == QLatin1String("date")) {
        if (a.size() == 3) {
            const QDate d(int(needNumber(a[0], name)), int(needNumber(a[1], name)), int(needNumber(a[2], name)));
            if (!d.isValid())
                evalError(QStringLiteral("date incorrecte"));
            return Value(d);
        }
        // A date-time loses its time here and a date passes through unchanged.
        if (isDateKind(a[0]))
            return Value(a[0].date());
        const QString text = needString(a[0], name).trimmed();
        // The first ten characters are enough for an ISO day, so "2024-03-05 14:30" gives 5 March
        // 2024. The day/month/year form is tried next, on the whole text.
        QDate d = QDate::fromString(text.left(10), Qt::ISODate);
        if (!d.isValid())
            d = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
        if (!d.isValid())
            evalError(QStringLiteral("« %1 » n'est pas une date").arg(text));
        return Value(d);
    }
    // A number without a second argument gets two decimals: ToText(3) gives "3,00" with a decimal
    // comma, where "&" would write "3".
    if (name == QLatin1String("totext"))
        return Value(a[0].toText(a.size() > 1 ? int(needNumber(a[1], name)) : (a[0].kind() == Kind::Number ? 2 : -1)));
    if (name == QLatin1String("trim"))
        return Value(needString(a[0], name).trimmed());
    if (name == QLatin1String("uppercase"))
        return Value(needString(a[0], name).toUpper());
    if (name == QLatin1String("lowercase"))
        return Value(needString(a[0], name).toLower());
    if (name == QLatin1String("length"))
        return Value(double(needString(a[0], name).size()));
    // A negative count is raised to 0 and gives an empty text; Qt would return the whole text for
    // it.
    if (name == QLatin1String("left"))
        return Value(needString(a[0], name).left(qMax(0, int(needNumber(a[1], name)))));
    if (name == QLatin1String("right"))
        return Value(needString(a[0], name).right(qMax(0, int(needNumber(a[1], name)))));
    if (name == QLatin1String("mid")) {
        // Positions count from 1 in formulas and from 0 in Qt: Mid("abcdef", 2, 3) becomes mid(1,
        // 3) and gives "bcd". Without a third argument the length is -1, which takes the rest of
        // the text.
        const int start = int(needNumber(a[1], name));
        if (start < 1)
            evalError(QStringLiteral("position de départ incorrecte pour « Mid »"));
        const int length = a.size() > 2 ? qMax(0, int(needNumber(a[2], name))) : -1;
        return Value(needString(a[0], name).mid(start - 1, length));
    }
    if (name == QLatin1String("round"))
        return Value(roundHalfAway(needNumber(a[0], name), a.size() > 1 ? int(needNumber(a[1], name)) : 0));
    // year, month, day
    if (!isDateKind(a[0]))
        evalError(QStringLiteral("une date est attendue (%1)").arg(name));
    // Names without a branch above end here, and one that is neither year nor month gives the day.
    // A function added to the parser's table therefore needs its own branch before this point.
    const QDate d = a[0].date();
    return Value(name == QLatin1String("year") ? d.year() : name == QLatin1String("month") ? d.month() : d.day());
}

} // namespace

// Walks the tree recursively, asking ctx for what depends on the row or the report. The address of
// a node serves as its key in ctx, so a tree must stay in place while a context that has seen it
// is in use.
Value evaluate(const Formula::Node &node, const Context &ctx)
{
    switch (node.type) {
    case Type::Literal:
        return node.literal;
    case Type::Field:
        return ctx.referencedField(&node, node.name);
    case Type::FormulaRef:
        return ctx.referencedFormula(&node, node.name);
    case Type::Unary:
        if (node.name == QLatin1String("not"))
            return Value(!truth(*node.args[0], ctx));
        {
            // The minus of a Null value stays Null, as in the arithmetic of binary.
            const Value v = evaluate(*node.args[0], ctx);
            return v.isNull() ? v : Value(-needNumber(v, node.name));
        }
    case Type::Binary:
        // "and" and "or" stop as soon as the left side decides, so the right side may rely on it:
        // a test for zero on the left keeps a division on the right from running.
        if (node.name == QLatin1String("and"))
            return Value(truth(*node.args[0], ctx) && truth(*node.args[1], ctx));
        if (node.name == QLatin1String("or"))
            return Value(truth(*node.args[0], ctx) || truth(*node.args[1], ctx));
        return binary(node.name, evaluate(*node.args[0], ctx), evaluate(*node.args[1], ctx));
    case Type::If:
        // The branch not chosen is not evaluated, so an error in it does not show. Without an
        // else, a false condition gives Null.
        if (truth(*node.args[0], ctx))
            return evaluate(*node.args[1], ctx);
        return node.args.size() > 2 ? evaluate(*node.args[2], ctx) : Value();
    case Type::Call: {
        // The arguments are not evaluated here: the context looks up a total by the node's
        // address, the same one that collectSummaries recorded as the summary's id.
        if (node.name == QLatin1String("sum") || node.name == QLatin1String("count"))
            return ctx.summary(&node);
        std::vector<Value> args;
        args.reserve(node.args.size());
        for (const NodePtr &arg : node.args)
            args.push_back(evaluate(*arg, ctx));
        return call(node.name, args, ctx);
    }
    }
    return {};
}

Value Formula::evaluate(const Context &context) const
{
    // A formula parsed from blank text has no root and gives Null. The rpt:: is needed because
    // this member hides the free function of the same name.
    return m_root ? rpt::evaluate(*m_root, context) : Value();
}

// The default for contexts that keep no totals; RowContext overrides it.
Value Context::summary(const void *) const
{
    evalError(QStringLiteral("« Sum » et « Count » ne s'emploient que dans un état"));
}

} // namespace rpt
