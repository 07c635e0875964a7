#include "shell/patch_structure.h"

#include "platform/prompts.h"
#include "shell/schema_plan.h"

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

} // namespace

bool Patch_Structure(const db::Database &plan)
{
    const QString table = QStringLiteral("TMP_HTMPS");
    const QList<db::FieldDef> wanted = {
        db::withDefault(db::text(QStringLiteral("TMP_CODART"), 50), QStringLiteral("")),
        db::dbl(QStringLiteral("TMP_QTEOF")),
        db::dbl(QStringLiteral("TMP_NBRHGAMME")),
        db::withDefault(db::text(QStringLiteral("TMP_NumAffOF"), 15), QStringLiteral("")),
    };

    QStringList present;
    for (const db::FieldInfo &f : plan.fields(table))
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

void Patch_Largeurs(const db::Database &plan, const db::Database &locale)
{
    // The order component's position, and the order's imputation copied by the time history.
    const QList<std::pair<QString, QString>> colonnes = {
        {QStringLiteral("TOFA_MAT"), QStringLiteral("TOFA_MAT_POSTE")},
        {QStringLiteral("TMP_HTMPS"), QStringLiteral("TMP_NumAffOF")},
    };
    const QList<db::TableDef> declarees = schema::planTables();
    for (const auto &[table, champ] : colonnes) {
        int declaree = 0;
        for (const db::TableDef &t : declarees)
            if (t.name == table)
                for (const db::FieldDef &f : t.fields)
                    if (f.name == champ)
                        declaree = f.size;
        // The work file's copy too, made from the narrower template at this start.
        for (const db::Database &base : {plan, locale}) {
            if (!base.isOpen())
                continue;
            for (const db::FieldInfo &f : champsDeclares(base, table))
                if (f.name.compare(champ, Qt::CaseInsensitive) == 0 && f.type == db::FieldType::Text
                    && f.size < declaree)
                    base.setFieldSize(table, champ, declaree);
        }
    }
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
