// Reading formula texts into trees.

#include "platform/reportformulanode.h"

#include <QHash>

namespace rpt {

namespace {

using NodePtr = std::shared_ptr<const Formula::Node>;
using Type = Formula::Node::Type;

// One piece of a formula text. For Field and FormulaRef, text keeps the braces; for String, it
// holds the content with the quotes taken off.
struct Token {
    enum class Kind { End, Number, String, Field, FormulaRef, Ident, Op };
    Kind kind = Kind::End;
    QString text;
    double number = 0;
    int pos = 0; // 1-based, for messages
};

[[noreturn]] void syntax(int pos, const QString &what)
{
    throw Error(err::FormulaSyntax,
                QStringLiteral("Erreur dans la formule, position %1 : %2").arg(pos).arg(what));
}

// Cuts the text into tokens and closes the list with an End token, even for an empty text. Parser
// relies on that last token to look ahead without testing for the end of the list.
std::vector<Token> tokenize(const QString &s)
{
    std::vector<Token> tokens;
    int i = 0;
    const int n = s.size();
    while (i < n) {
        const QChar c = s.at(i);
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (s.mid(i, 2) == QLatin1String("//")) { // comment to the end of the line
            while (i < n && s.at(i) != u'\n')
                ++i;
            continue;
        }
        Token t;
        t.pos = i + 1;
        if (c.isDigit() || (c == u'.' && i + 1 < n && s.at(i + 1).isDigit())) {
            int j = i;
            while (j < n && (s.at(j).isDigit() || s.at(j) == u'.'))
                ++j;
            bool ok = false;
            t.number = s.mid(i, j - i).toDouble(&ok);
            if (!ok)
                syntax(t.pos, QStringLiteral("nombre incorrect"));
            t.kind = Token::Kind::Number;
            i = j;
        } else if (c == u'"' || c == u'\'') {
            int j = i + 1;
            for (;;) { // a doubled quote stands for one quote
                if (j >= n)
                    syntax(t.pos, QStringLiteral("chaîne non terminée"));
                if (s.at(j) == c) {
                    // A pair of the opening quote adds one and goes on: 'l''an' gives l'an. The
                    // other kind of quote is an ordinary character inside the text.
                    if (j + 1 < n && s.at(j + 1) == c) {
                        t.text += c;
                        j += 2;
                        continue;
                    }
                    break;
                }
                t.text += s.at(j++);
            }
            t.kind = Token::Kind::String;
            i = j + 1;
        } else if (c == u'{') {
            // The name runs to the first closing brace, so it cannot contain one itself.
            const int close = s.indexOf(u'}', i);
            if (close < 0)
                syntax(t.pos, QStringLiteral("accolade fermante attendue"));
            t.text = s.mid(i, close - i + 1);
            const QString inner = t.text.mid(1, t.text.size() - 2).trimmed();
            // "@" is tested first, so a formula name may contain points. A field needs exactly one
            // point with something on both sides, as in {TABLE.FIELD}.
            if (inner.startsWith(u'@') && inner.size() > 1)
                t.kind = Token::Kind::FormulaRef;
            else if (inner.count(u'.') == 1 && !inner.startsWith(u'.') && !inner.endsWith(u'.'))
                t.kind = Token::Kind::Field;
            else
                syntax(t.pos, QStringLiteral("champ incorrect %1").arg(t.text));
            i = close + 1;
        } else if (c.isLetter() || c == u'_') {
            // Words such as if, and, true come out as Ident too; the parser tells them from
            // function names.
            int j = i;
            while (j < n && (s.at(j).isLetterOrNumber() || s.at(j) == u'_'))
                ++j;
            t.kind = Token::Kind::Ident;
            t.text = s.mid(i, j - i);
            i = j;
        } else {
            // The operators of two characters come first: with "<" ahead of "<=", the text "<="
            // would be cut into "<" and "=".
            static const QStringList ops = {QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("<>"),
                                            QStringLiteral("="),  QStringLiteral("<"),  QStringLiteral(">"),
                                            QStringLiteral("+"),  QStringLiteral("-"),  QStringLiteral("*"),
                                            QStringLiteral("/"),  QStringLiteral("&"),  QStringLiteral("("),
                                            QStringLiteral(")"),  QStringLiteral(",")};
            for (const QString &op : ops) {
                if (s.mid(i, op.size()) == op) {
                    t.kind = Token::Kind::Op;
                    t.text = op;
                    break;
                }
            }
            // kind still has its initial End when no operator matched.
            if (t.kind != Token::Kind::Op)
                syntax(t.pos, QStringLiteral("caractère inattendu « %1 »").arg(c));
            i += t.text.size();
        }
        tokens.push_back(t);
    }
    Token end;
    // One past the last character, so that an unfinished formula is reported at its end.
    end.pos = n + 1;
    tokens.push_back(end);
    return tokens;
}

struct FunctionSpec {
    int minArgs;
    int maxArgs;
};

// Functions that a formula may call, with their numbers of arguments. The keys are in lower case
// because identifier lowers the word before looking it up; call in the evaluator compares with the
// same spellings.
const QHash<QString, FunctionSpec> &functions()
{
    static const QHash<QString, FunctionSpec> table = {
        {QStringLiteral("date"), {1, 3}},      {QStringLiteral("totext"), {1, 2}},
        {QStringLiteral("trim"), {1, 1}},      {QStringLiteral("uppercase"), {1, 1}},
        {QStringLiteral("lowercase"), {1, 1}}, {QStringLiteral("length"), {1, 1}},
        {QStringLiteral("left"), {2, 2}},      {QStringLiteral("right"), {2, 2}},
        {QStringLiteral("mid"), {2, 3}},       {QStringLiteral("round"), {1, 2}},
        {QStringLiteral("isnull"), {1, 1}},    {QStringLiteral("year"), {1, 1}},
        {QStringLiteral("month"), {1, 1}},     {QStringLiteral("day"), {1, 1}},
        {QStringLiteral("pagenumber"), {0, 0}}, {QStringLiteral("currentdate"), {0, 0}},
        {QStringLiteral("sum"), {1, 2}},        {QStringLiteral("count"), {1, 2}},
    };
    return table;
}

// Recursive descent with one method per level of precedence, each calling the next tighter one:
// if, or, and, not, comparison, "&", "+" and "-", "*" and "/", unary minus, then single values. An
// operator added at a level binds according to its place in that chain. Syntax errors leave as
// Error, without a partial tree.
class Parser {
public:
    explicit Parser(const QString &text) : m_tokens(tokenize(text)) {}

    NodePtr parseAll()
    {
        NodePtr root = expression();
        // A token left over means that two values follow each other without an operator, as in "1
        // 2", and the message points at the second.
        if (peek().kind != Token::Kind::End)
            syntax(peek().pos, QStringLiteral("opérateur attendu avant « %1 »").arg(peek().text));
        return root;
    }

private:
    const Token &peek() const { return m_tokens[m_pos]; }
    // Moves past the token it returns. primary may take the End token this way, but throws at
    // once, so peek does not read beyond the list.
    Token take() { return m_tokens[m_pos++]; }
    bool isOp(const char *op) const { return peek().kind == Token::Kind::Op && peek().text == QLatin1String(op); }
    bool isWord(const char *word) const
    {
        // Keywords are accepted in upper, lower or mixed case.
        return peek().kind == Token::Kind::Ident && peek().text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    void expectOp(const char *op)
    {
        if (!isOp(op))
            syntax(peek().pos, QStringLiteral("« %1 » attendu").arg(QLatin1String(op)));
        ++m_pos;
    }

    static NodePtr make(Type type, const QString &name, std::vector<NodePtr> args, Value literal = {})
    {
        auto node = std::make_shared<Formula::Node>();
        node->type = type;
        node->name = name;
        node->args = std::move(args);
        node->literal = std::move(literal);
        return node;
    }

    // An "if" is accepted where a whole expression may stand: at the start, in parentheses, as an
    // argument or inside another "if". As an operand of an operator it needs parentheses.
    NodePtr expression()
    {
        if (!isWord("if"))
            return orExpr();
        ++m_pos;
        NodePtr cond = expression();
        if (!isWord("then"))
            syntax(peek().pos, QStringLiteral("« then » attendu"));
        ++m_pos;
        NodePtr yes = expression();
        std::vector<NodePtr> args{cond, yes};
        // The inner expression is read first and takes the "else" for itself: in "if a then if b
        // then 1 else 2", the else goes with b. The node has two or three arguments, which
        // evaluate tells apart by their number.
        if (isWord("else")) {
            ++m_pos;
            args.push_back(expression());
        }
        return make(Type::If, {}, std::move(args));
    }

    NodePtr orExpr()
    {
        NodePtr left = andExpr();
        while (isWord("or")) {
            ++m_pos;
            // The tree so far becomes the left operand, so a chain groups from the left; the other
            // loops below work the same way.
            left = make(Type::Binary, QStringLiteral("or"), {left, andExpr()});
        }
        return left;
    }

    NodePtr andExpr()
    {
        NodePtr left = notExpr();
        while (isWord("and")) {
            ++m_pos;
            left = make(Type::Binary, QStringLiteral("and"), {left, notExpr()});
        }
        return left;
    }

    // Binds more loosely than a comparison: "not {T.A} = 1" negates the result of the comparison.
    // Calling itself allows "not not".
    NodePtr notExpr()
    {
        if (isWord("not")) {
            ++m_pos;
            return make(Type::Unary, QStringLiteral("not"), {notExpr()});
        }
        return comparison();
    }

    NodePtr comparison()
    {
        NodePtr left = concat();
        static const char *ops[] = {"=", "<>", "<", "<=", ">", ">="};
        // One comparison at most: in "1 < 2 < 3" the second "<" is left for parseAll to refuse.
        // The order of this list does not matter, since the tokens are already whole operators.
        for (const char *op : ops) {
            if (isOp(op)) {
                ++m_pos;
                return make(Type::Binary, QLatin1String(op), {left, concat()});
            }
        }
        return left;
    }

    // Looser than "+": "a" & 1 + 2 adds first and gives "a3".
    NodePtr concat()
    {
        NodePtr left = additive();
        while (isOp("&")) {
            ++m_pos;
            left = make(Type::Binary, QStringLiteral("&"), {left, additive()});
        }
        return left;
    }

    NodePtr additive()
    {
        NodePtr left = multiplicative();
        while (isOp("+") || isOp("-")) {
            const QString op = take().text;
            // Grouping from the left matters for the minus: 10 - 3 - 2 is (10 - 3) - 2 = 5.
            left = make(Type::Binary, op, {left, multiplicative()});
        }
        return left;
    }

    NodePtr multiplicative()
    {
        NodePtr left = unary();
        while (isOp("*") || isOp("/")) {
            const QString op = take().text;
            left = make(Type::Binary, op, {left, unary()});
        }
        return left;
    }

    // Tighter than "*", so -2 * 3 is (-2) * 3. Calling itself accepts a minus before another one.
    NodePtr unary()
    {
        if (isOp("-")) {
            ++m_pos;
            return make(Type::Unary, QStringLiteral("-"), {unary()});
        }
        return primary();
    }

    NodePtr primary()
    {
        const Token t = take();
        switch (t.kind) {
        case Token::Kind::Number:
            return make(Type::Literal, {}, {}, Value(t.number));
        case Token::Kind::String:
            return make(Type::Literal, {}, {}, Value(t.text));
        case Token::Kind::Field:
            return make(Type::Field, t.text, {});
        case Token::Kind::FormulaRef:
            return make(Type::FormulaRef, t.text, {});
        case Token::Kind::Ident:
            return identifier(t);
        case Token::Kind::Op:
            // Parentheses leave no node of their own; the shape of the tree carries the grouping.
            if (t.text == QLatin1String("(")) {
                NodePtr inner = expression();
                expectOp(")");
                return inner;
            }
            // Other operators cannot begin a value and meet the error after the switch.
            break;
        case Token::Kind::End:
            syntax(t.pos, QStringLiteral("fin de formule inattendue"));
        }
        syntax(t.pos, QStringLiteral("« %1 » inattendu").arg(t.text));
    }

    NodePtr identifier(const Token &t)
    {
        const QString word = t.text.toLower();
        if (word == QLatin1String("true") || word == QLatin1String("false"))
            return make(Type::Literal, {}, {}, Value(word == QLatin1String("true")));
        const auto spec = functions().constFind(word);
        if (spec == functions().constEnd())
            syntax(t.pos, QStringLiteral("fonction inconnue « %1 »").arg(t.text));
        std::vector<NodePtr> args;
        // The parentheses may be left out, so PageNumber and PageNumber() read alike. For a
        // function that needs arguments, the count below then refuses the call.
        if (isOp("(")) {
            ++m_pos;
            if (!isOp(")")) {
                args.push_back(expression());
                while (isOp(",")) {
                    ++m_pos;
                    args.push_back(expression());
                }
            }
            expectOp(")");
        }
        // Date takes a date, a text, or a year, a month and a day.
        if (int(args.size()) < spec->minArgs || int(args.size()) > spec->maxArgs
            || (word == QLatin1String("date") && args.size() == 2))
            syntax(t.pos, QStringLiteral("nombre d'arguments incorrect pour « %1 »").arg(t.text));
        // collectSummaries takes the name of this second node as the group, so an expression there
        // would have no group to give.
        if ((word == QLatin1String("sum") || word == QLatin1String("count")) && args.size() == 2
            && args[1]->type != Type::Field)
            syntax(t.pos, QStringLiteral("« %1 » attend un champ de groupe en second argument").arg(t.text));
        return make(Type::Call, word, std::move(args));
    }

    std::vector<Token> m_tokens;
    size_t m_pos = 0;
};

// Gathers the names of one type of node, each once, in the order they are met. It also goes into
// the arguments of Sum and Count, so the references made there are checked like the others.
void collect(const Formula::Node &node, Type type, QStringList &out)
{
    if (node.type == type && !out.contains(node.name))
        out << node.name;
    for (const NodePtr &arg : node.args)
        collect(*arg, type, out);
}

void collectSummaries(const NodePtr &node, QList<Summary> &out)
{
    if (node->type == Type::Call && (node->name == QLatin1String("sum") || node->name == QLatin1String("count"))) {
        // The node's address becomes the id by which evaluate asks for the total. The argument is
        // wrapped as a Formula that shares the subtree, ready to be evaluated on each row; without
        // a second argument the group stays empty, for the whole report.
        out.append({node.get(), node->name == QLatin1String("count"),
                    std::make_shared<const Formula>(Formula::fromNode(node->args[0])),
                    node->args.size() > 1 ? node->args[1]->name : QString()});
        return; // a total of totals means nothing row by row
    }
    for (const NodePtr &arg : node->args)
        collectSummaries(arg, out);
}

} // namespace

Formula Formula::parse(const QString &text)
{
    Formula f;
    // Blank text is a valid formula without a root: it has no references and evaluates to Null.
    if (!text.trimmed().isEmpty())
        f.m_root = Parser(text).parseAll();
    return f;
}

QStringList Formula::fieldRefs() const
{
    QStringList out;
    if (m_root)
        collect(*m_root, Type::Field, out);
    return out;
}

// Lists the outermost Sum and Count calls. The ids point to nodes of this formula's tree, so they
// hold as long as some Formula shares that tree.
QList<Summary> Formula::summaries() const
{
    QList<Summary> out;
    if (m_root)
        collectSummaries(m_root, out);
    return out;
}

// Shares the nodes instead of copying them, so the subtree stays alive even after the formula it
// came from is gone.
Formula Formula::fromNode(std::shared_ptr<const Node> root)
{
    Formula f;
    f.m_root = std::move(root);
    return f;
}

// The names keep their braces, as in {@NAME}, and Compiled looks them up in that spelling among
// the full names.
QStringList Formula::formulaRefs() const
{
    QStringList out;
    if (m_root)
        collect(*m_root, Type::FormulaRef, out);
    return out;
}

} // namespace rpt
