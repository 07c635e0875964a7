/*
 * Turns a report template into parsed formulas, fonts and totals, then lets those formulas read
 * one row at a time. Compiled parses the named formulas, the selection and the field objects first
 * and checks their references afterwards, so a bad template fails with an Error before a row is
 * needed. RowContext answers the formulas as they evaluate: fields come from the current row,
 * named formulas are evaluated on demand, and Sum and Count are read from the totals held in
 * Compiled. Those totals change through accumulate and restart, which the caller has to run as
 * rows and groups go by.
 */
#include "platform/reportcompiled.h"

namespace rpt {

namespace {

// Puts the place of the formula before the parser's message. formulaError does not return, so the
// path after the catch needs no value.
Formula compile(const QString &where, const QString &text)
{
    try {
        return Formula::parse(text);
    } catch (const Error &e) {
        formulaError(where, e);
    }
}

void checkField(const Template &report, const QString &where, const QString &field)
{
    if (report.resolveField(field).isEmpty())
        throw Error(err::FormulaSyntax, QStringLiteral("%1 : champ inconnu %2").arg(where, field));
}

} // namespace

void formulaError(const QString &where, const Error &e)
{
    throw Error(e.number(), QStringLiteral("%1 : %2").arg(where, e.description()));
}

Compiled::Compiled(const Template &report)
{
    // These are plain pointers into formulas, selection and sections, so each of them has to be
    // complete before the addresses of its elements are taken.
    std::vector<std::pair<QString, const Formula *>> all;
    for (const FormulaField &f : report.formulas)
        if (!formulas.contains(f.fullName()))
            formulas.insert(f.fullName(), compile(QStringLiteral("Formule %1").arg(f.fullName()), f.text));
    for (auto it = formulas.cbegin(); it != formulas.cend(); ++it)
        all.emplace_back(QStringLiteral("Formule %1").arg(it.key()), &*it);
    selection = compile(QStringLiteral("Formule de sélection"), report.selection);
    if (!selection.summaries().isEmpty())
        throw Error(err::FormulaSyntax, QStringLiteral("Formule de sélection : « Sum » et « Count » n'y sont pas permis"));
    all.emplace_back(QStringLiteral("Formule de sélection"), &selection);
    for (const Section &s : report.sections) {
        // source points into the report's own sections and objects: the template has to outlive
        // this Compiled and keep those lists unchanged.
        CompiledSection cs{&s, {}};
        for (const ReportObject &o : s.objects) {
            // An empty font name (no font configured for a translation) takes the
            // default font: the print preview cannot draw with a font without a family.
            CompiledObject co{&o, {}, o.font.name.isEmpty() ? QFont() : QFont(o.font.name)};
            co.font.setPointSizeF(o.font.size);
            co.font.setBold(o.font.bold);
            co.font.setItalic(o.font.italic);
            // No ligatures: a saved PDF's text then reads, searches and copies as it was
            // typed ("fi", not one "ﬁ" glyph), whichever face the machine substitutes.
            co.font.setStyleStrategy(QFont::PreferNoShaping);
            // Other kinds keep an empty Formula, which has no references and so passes through the
            // checks below without effect.
            if (o.kind == ObjectKind::Field)
                co.formula = compile(QStringLiteral("Champ %1").arg(o.name), o.text);
            cs.grows = cs.grows || (o.canGrow && o.kind != ObjectKind::Line);
            cs.objects.push_back(std::move(co));
        }
        sections.push_back(std::move(cs));
    }
    for (const CompiledSection &cs : sections)
        for (const CompiledObject &co : cs.objects)
            all.emplace_back(QStringLiteral("Champ %1").arg(co.source->name), &co.formula);

    for (const auto &[where, f] : all) {
        for (const QString &field : f->fieldRefs())
            checkField(report, where, field);
        for (const QString &name : f->formulaRefs())
            if (!formulas.contains(name))
                throw Error(err::FormulaSyntax, QStringLiteral("%1 : formule inconnue %2").arg(where, name));
        // Each Sum or Count call gets its own total, even when two formulas spell the same call,
        // since summary finds it by the address of the call's node.
        for (const Summary &s : f->summaries()) {
            Total total{s};
            if (!s.group.isEmpty()) {
                const QString spelled = report.resolveField(s.group);
                // Levels count from 1 in the order of report.groups: the second group has index 1
                // and level 2. A field that is no group gives -1 + 1 = 0, the level that stands
                // for the whole report, hence the error below.
                total.level = int(report.groups.indexOf(spelled)) + 1;
                if (total.level == 0)
                    throw Error(err::FormulaSyntax,
                                QStringLiteral("%1 : %2 n'est pas un champ de groupe").arg(where, s.group));
            }
            totals.push_back(total);
        }
    }
    for (const QString &field : report.groups)
        checkField(report, QStringLiteral("Groupe"), field);
    for (const SortField &sort : report.sortFields)
        checkField(report, QStringLiteral("Tri"), sort.field);
    for (const Link &link : report.links) {
        checkField(report, QStringLiteral("Lien"), link.from);
        checkField(report, QStringLiteral("Lien"), link.to);
    }
}

Value RowContext::field(const QString &fullName) const
{
    const int column = m_source.column(fullName);
    return row && column >= 0 ? (*row)[size_t(column)] : Value();
}

Value RowContext::referencedField(const void *reference, const QString &fullName) const
{
    // Found by name once per reference rather than on every row.
    const auto [found, added] = m_columns.try_emplace(reference, -1);
    // A name without a column keeps its -1, so it is not searched again either.
    if (added)
        found->second = m_source.column(fullName);
    return row && found->second >= 0 ? (*row)[size_t(found->second)] : Value();
}

Value RowContext::formula(const QString &fullName) const
{
    const auto found = m_compiled.formulas.constFind(fullName);
    return evaluateFormula(found != m_compiled.formulas.cend() ? &*found : nullptr, fullName);
}

Value RowContext::referencedFormula(const void *reference, const QString &fullName) const
{
    // Found by name once per reference rather than on every row.
    const auto [found, added] = m_formulas.try_emplace(reference, nullptr);
    if (added) {
        const auto named = m_compiled.formulas.constFind(fullName);
        found->second = named != m_compiled.formulas.cend() ? &*named : nullptr;
    }
    return evaluateFormula(found->second, fullName);
}

Value RowContext::evaluateFormula(const Formula *formula, const QString &fullName) const
{
    // A formula that refers to itself, directly or not, would never end.
    if (m_depth > 32)
        throw Error(err::FormulaEval, QStringLiteral("La formule %1 se réfère à elle-même").arg(fullName));
    // Raised after the test, so a refusal leaves the depth as it was; Leave lowers it again even
    // when evaluate throws. Depths 0 to 32 pass, that is 33 formulas one within another.
    ++m_depth;
    struct Leave {
        int &depth;
        ~Leave() { --depth; }
    } leave{m_depth};
    return formula ? formula->evaluate(*this) : Value();
}

Value RowContext::summary(const void *id) const
{
    // Reads m_compiled.totals, so accumulate has to be given that same vector for its sums to show
    // here.
    for (const Total &t : m_compiled.totals)
        if (t.summary.id == id)
            return Value(t.summary.count ? t.count : t.sum);
    return {};
}

// Null values are left out of both results: 10, Null and 5 give a sum of 15 and a count of 2. Sum
// refuses other kinds than numbers, while Count takes them.
void RowContext::accumulate(std::vector<Total> &totals) const
{
    for (Total &t : totals) {
        const Value v = t.summary.argument->evaluate(*this);
        if (v.isNull())
            continue;
        if (!t.summary.count) {
            if (v.kind() != Value::Kind::Number)
                throw Error(err::FormulaEval, QStringLiteral("« Sum » additionne des nombres"));
            t.sum += v.number();
        }
        t.count += 1;
    }
}

// A group that changes also restarts the groups inside it: level 2 clears levels 2 and 3 and keeps
// level 1. Totals of level 0 run on, even when level is 0.
void RowContext::restart(std::vector<Total> &totals, int level)
{
    for (Total &t : totals)
        if (t.level >= level && t.level > 0)
            t.sum = t.count = 0;
}

} // namespace rpt
