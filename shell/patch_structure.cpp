#include "shell/patch_structure.h"

#include "platform/prompts.h"

namespace shell {

namespace {

// The table's fields as the file declares them; none when the file has no such table. One
// read, where asking first whether the table is there would read the file's tables too.
QList<db::FieldInfo> champsDeclares(const db::Database &base, const QString &table)
{
    try {
        return base.fields(table);
    } catch (const db::Error &e) {
        if (e.number() != db::err::NoSuchTable)
            throw;
        return {};
    }
}

// Widens the field to its declared width when the base holds it narrower, as text;
// returns the table's fields as read (none when the base is closed or has no such table).
// Tells whether it widened it.
QList<db::FieldInfo> elargit(const db::Database &base, const QString &table, const QString &champ, int declaree,
                             bool *elargi = nullptr)
{
    if (!base.isOpen())
        return {};
    const QList<db::FieldInfo> champs = champsDeclares(base, table);
    for (const db::FieldInfo &f : champs)
        if (f.name.compare(champ, Qt::CaseInsensitive) == 0 && f.type == db::FieldType::Text && f.size < declaree) {
            base.setFieldSize(table, champ, declaree);
            if (elargi)
                *elargi = true;
        }
    return champs;
}

} // namespace

bool Patch_Structure(const db::Database &plan, const QList<db::FieldInfo> &lus)
{
    const QString table = QStringLiteral("TMP_HTMPS");
    const QList<db::FieldDef> wanted = {
        db::withDefault(db::text(QStringLiteral("TMP_CODART"), 50), QStringLiteral("")),
        db::dbl(QStringLiteral("TMP_QTEOF")),
        db::dbl(QStringLiteral("TMP_NBRHGAMME")),
        db::withDefault(db::text(QStringLiteral("TMP_NumAffOF"), 15), QStringLiteral("")),
    };

    QStringList present;
    // A table has at least one field: none read, or no table, is read again here, where a
    // missing table is reported.
    for (const db::FieldInfo &f : lus.isEmpty() ? plan.fields(table) : lus)
        present << f.name.toUpper();

    QString report;
    bool added = false;
    for (qsizetype i = 0; i < wanted.size(); ++i) {
        const db::FieldDef &field = wanted.at(i);
        if (present.contains(field.name.toUpper()))
            continue;
        plan.addField(table, field);
        if (i > 0)
            report += QStringLiteral("\r\n");
        report += QStringLiteral("- Ajout champ ") + field.name + QStringLiteral(" - Table : ") + table;
        added = true;
    }
    if (!added)
        return false;
    ui::msg(QStringLiteral("Une mise à jour de structure des données a été effectuée.") + QStringLiteral("\r\n") + report
            + QStringLiteral("\r\n") + QStringLiteral("L'application doit être redémarrée..."));
    return true;
}

QList<db::FieldInfo> Patch_Largeurs(const db::Database &plan, const db::Database &locale,
                                    const QList<db::TableDef> &declarees)
{
    // The order component's position, and the order's imputation copied by the time history.
    const QString htmps = QStringLiteral("TMP_HTMPS");
    const QList<std::pair<QString, QString>> colonnes = {
        {QStringLiteral("TOFA_MAT"), QStringLiteral("TOFA_MAT_POSTE")},
        {htmps, QStringLiteral("TMP_NumAffOF")},
    };
    QList<db::FieldInfo> champsHtmps;
    for (const auto &[table, champ] : colonnes) {
        int declaree = 0;
        for (const db::TableDef &t : declarees)
            if (t.name == table)
                for (const db::FieldDef &f : t.fields)
                    if (f.name == champ)
                        declaree = f.size;
        bool elargi = false;
        const QList<db::FieldInfo> lus = elargit(plan, table, champ, declaree, &elargi);
        if (table == htmps)
            champsHtmps = lus;
        // The work file's copy too, made from the narrower template at this start; a copy
        // of a template already at its width is at its width.
        if (elargi)
            elargit(locale, table, champ, declaree);
    }
    return champsHtmps;
}

void Patch_Types(const db::Database &plan)
{
    const QString table = QStringLiteral("TPLA"), champ = QStringLiteral("TPLA_DelaiComp");
    for (const db::FieldInfo &f : plan.fields(table))
        if (f.name.compare(champ, Qt::CaseInsensitive) == 0
            && (f.type == db::FieldType::Long || f.type == db::FieldType::Integer))
            plan.setFieldType(table, champ, db::FieldType::Double);
}

} // namespace shell
