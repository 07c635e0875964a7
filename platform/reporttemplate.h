#pragma once
// A report template: tables with their locations and fields, formula fields, record
// selection and sort, groups, and the sections with their objects. Stored as a readable,
// versioned text file (".rpt"), one declaration a line:
//
//   VESTRAMO-RPT 1
//   page size=A4 orientation=portrait margin=10
//   table name=TMP_IMPOF location="C:/data/BDLOC.MDB" role=work
//     column name=NumOF
//   link from={TMP_IMPOF.CodArt} to={TARTI.CodArt}
//   formula name=SELECTION text="'Tous'"
//   selection text="{TMP_IMPOF.Qte} > 0"
//   sort field={TMP_IMPOF.NumOF} direction=ascending
//   group field={TMP_IMPOF.NumOF}
//   section kind=details height=5
//     text name=Titre x=0 y=0 w=40 h=5 font=Arial size=10 bold=1 value="Ordre"
//     field name=Num x=40 y=0 w=30 h=5 formula="{TMP_IMPOF.NumOF}" decimals=0
//     field name=Instr x=0 y=5 w=190 h=5 grow=1 formula="{TMP_IMPOF.Instr}"
//     line x=0 y=5 w=190 h=0
//
// Lengths are in millimetres. Names of tables and formulas compare with case, field
// names without.

#include "platform/reportformula.h"

#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>

namespace rpt {

enum class SectionKind { ReportHeader, PageHeader, GroupHeader, Details, GroupFooter, PageFooter, ReportFooter };

// Numbered as report objects are usually numbered, so that "kind 2" is a text object.
enum class ObjectKind { Field = 1, Text = 2, Line = 3 };

struct Font {
    QString name = QStringLiteral("Arial");
    double size = 10;
    bool bold = false;
    bool italic = false;
    int charset = 0; // kept for the window's translation; Qt picks glyphs by Unicode
};

struct ReportObject {
    ObjectKind kind = ObjectKind::Text;
    QString name;
    QRectF rect; // mm, relative to the section's top-left corner
    Font font;
    Qt::Alignment align = Qt::AlignLeft;
    QString text;       // a text object's text, a field object's formula
    int decimals = -1;  // numbers shown by a field object; -1: as few as needed
    // Grows downwards to hold its whole text (lines it wraps or is given), pushing the
    // objects under it and the bottom of its section down by as much.
    bool canGrow = false;
};

struct Section {
    SectionKind kind = SectionKind::Details;
    int group = 0; // group level from 1, for group headers and footers
    double height = 5;
    QList<ReportObject> objects;
    bool newPage = false; // starts a page of its own, unless the page holds nothing yet
};

struct FormulaField {
    QString name; // without braces or at sign
    QString text;
    QString fullName() const { return QStringLiteral("{@%1}").arg(name); }
};

struct Table {
    QString name;
    QString location; // full path of the data base file
    QStringList fields;
    // The data base the table lies in when the print gives it no location: a role that the
    // program knows ("work", "planning", "stock", "common"); empty: none.
    QString role;
    QString fieldFullName(int position) const; // from 1: "{TABLE.FIELD}"
};

// Rows of `to`'s table joined to each row of `from`'s (left outer), on equal values.
struct Link {
    QString from; // "{TABLE.FIELD}"
    QString to;
};

struct SortField {
    QString field; // "{TABLE.FIELD}"
    bool ascending = true;
};

struct PageSetup {
    QPageSize::PageSizeId size = QPageSize::A4;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    double margin = 10; // mm, each side
};

class Template {
public:
    static constexpr int Version = 1;

    // Throws Error TemplateNotFound or TemplateDamaged (with the line and the reason).
    static Template load(const QString &path);
    static Template parse(const QString &text, const QString &source = {});
    // Writes through a temporary file, so that a failure leaves the old file whole.
    void save(const QString &path) const;
    QString toText() const;

    // Formula fields from 1; throws NoSuchFormula beyond the last one.
    FormulaField &formulaAt(int position);
    // The first formula field with that full name ("{@NAME}", with case), or null.
    FormulaField *findFormula(const QString &fullName);
    // Tables from 1; null beyond the last one.
    Table *tableAt(int position);
    // "{TABLE.FIELD}" of one of the tables' fields, compared without case, as the
    // template spells it; empty when no table has it.
    QString resolveField(const QString &fullName) const;

    PageSetup page;
    QList<Table> tables;
    QList<Link> links;
    QList<FormulaField> formulas;
    QString selection;
    QList<SortField> sortFields;
    QStringList groups; // "{TABLE.FIELD}" per level, outermost first
    QList<Section> sections;
};

} // namespace rpt
