#pragma once
// A small order list for the grid tools' tests: a file holding TOFA (as the planning
// data base declares it) with a few orders, and a window with a grid over
// "select * from TOFA order by TOFA_NUMOF DESC" whose last column is bound to nothing.

#include "platform/database.h"
#include "platform/gridview.h"
#include "shell/schema_plan.h"

#include <QDate>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>

namespace listeof {

inline const QString requete = QStringLiteral("select * from TOFA order by TOFA_NUMOF DESC");

// Orders 000001.. with article, date, quantity, printed flag and state.
struct Ordre {
    QString numOF, article;
    QDate date;
    double qte = 0;
    bool edite = false;
    QString etat;
};

inline QList<Ordre> ordres()
{
    return {{QStringLiteral("000001"), QStringLiteral("ABC"), QDate(2024, 2, 3), 10, false, QString()},
            {QStringLiteral("000002"), QStringLiteral("abc"), QDate(2024, 2, 29), 12.5, true, QStringLiteral("T")},
            {QStringLiteral("000003"), QStringLiteral("O'BRIEN"), QDate(2023, 12, 31), 1.5, false, QString()},
            {QStringLiteral("000004"), QStringLiteral("VIS-M6"), QDate(), 100, true, QString()},
            {QStringLiteral("000005"), QStringLiteral("ABCD"), QDate(2024, 3, 1), 5, false, QStringLiteral("P")}};
}

inline db::Database base(const QTemporaryDir &dir, const QList<Ordre> &rows = ordres())
{
    db::Database b = db::Database::create(dir.filePath(QStringLiteral("plan.db")));
    for (const db::TableDef &t : schema::planTables())
        if (t.name == QLatin1String("TOFA"))
            b.createTable(t);
    db::Transaction tx(b);
    for (const Ordre &o : rows)
        b.execute(QStringLiteral("INSERT INTO TOFA (TOFA_NumOF, TOFA_CodArt, TOFA_Date, TOFA_Qte, TOFA_EDITE, "
                                 "TOFA_EtatCloture) VALUES (?, ?, ?, ?, ?, ?)"),
                  {o.numOF, o.article, o.date, o.qte, o.edite,
                   o.etat.isEmpty() ? db::Value() : db::Value(o.etat)});
    tx.commit();
    return b;
}

inline QList<grid::Column> colonnes()
{
    using namespace grid;
    return {textColumn(QStringLiteral("N° OF"), QStringLiteral("TOFA_NumOF"), 6),
            dateColumn(QStringLiteral("Date"), QStringLiteral("TOFA_Date")),
            textColumn(QStringLiteral("Article"), QStringLiteral("TOFA_CodArt"), 20),
            floatColumn(QStringLiteral("Quantité"), QStringLiteral("TOFA_Qte"), 2),
            numberColumn(QStringLiteral("Qté réelle"), QStringLiteral("TOFA_QteReel"), 2),
            checkColumn(QStringLiteral("Edité"), QStringLiteral("TOFA_EDITE")),
            textColumn(QStringLiteral("Etat"), QStringLiteral("TOFA_EtatCloture"), 1),
            textColumn(QStringLiteral("Libre"))};
}

// The calling window of the tools: the grid is its only control.
struct Fenetre {
    QWidget window;
    grid::GridView *grille = new grid::GridView(&window);

    Fenetre(const db::Database &b, const QString &sql = requete)
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(grille);
        grille->setColumns(colonnes());
        grille->setToolTip(QStringLiteral("Liste des OF"));
        grille->bind(std::make_shared<grid::RecordSource>(b, sql));
        window.resize(800, 300);
    }
};

} // namespace listeof
