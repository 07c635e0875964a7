#pragma once
// The quantities and dates a stock call may be handed from a typed entry, and what the
// call makes of them: the table's columns are qte (double), date (QDate) and refus (the
// message; empty: the call books it).

#include "stocksession.h"

#include <QDate>
#include <QLocale>
#include <QTest>

#include <functional>
#include <limits>

namespace fixture {

inline void saisiesStock_data()
{
    QTest::addColumn<double>("qte");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("refus");
    const QDate jour(2024, 6, 10);
    const QString incorrecte = QStringLiteral("Saisie incorrecte.");
    const double infini = std::numeric_limits<double>::infinity();
    QTest::newRow("1e308") << 1e308 << jour << incorrecte;
    QTest::newRow("-1e308") << -1e308 << jour << incorrecte;
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << jour << incorrecte;
    QTest::newRow("infinity") << infini << jour << incorrecte;
    QTest::newRow("minus infinity") << -infini << jour << incorrecte;
    QTest::newRow("1e9") << 1e9 << jour << incorrecte;
    QTest::newRow("-1e9") << -1e9 << jour << incorrecte;
    QTest::newRow("just below 1e9") << 999999999.9999 << jour << QString();
    QTest::newRow("just above -1e9") << -999999999.9999 << jour << QString();
    QTest::newRow("no date") << 5.0 << QDate() << QStringLiteral("Date incorrecte.");
    QTest::newRow("30 February") << 5.0 << QDate(2024, 2, 30) << QStringLiteral("Date incorrecte.");
}

// The call on the record filled with the row's quantity, given the row's date: refused
// with the row's message and nothing written, or booked as one movement of that quantity.
inline void saisieStock(const StockSession &famille, stock::Bloc_Stock &p,
                        const std::function<bool(stock::Bloc_Stock &)> &appel)
{
    QFETCH(QDate, date);
    QFETCH(QString, refus);
    p.DateMvt = date;
    const QStringList avant = famille.toutLeStock();
    QCOMPARE(appel(p), refus.isEmpty());
    QCOMPARE(famille.prompts->texts(), refus.isEmpty() ? QStringList() : QStringList{refus});
    if (refus.isEmpty())
        QCOMPARE(famille.lignes(QStringLiteral("SELECT TMVTS_QTE FROM TMVTS")),
                 QStringList{QString::number(p.Qte, 'g', QLocale::FloatingPointShortest)});
    else
        QCOMPARE(famille.toutLeStock(), avant);
}

} // namespace fixture
