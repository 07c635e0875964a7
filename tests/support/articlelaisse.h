#pragma once
// The cases of a stock call handed the article row its caller says it left current: the
// row is taken only when the cursor is on the call's article and a transaction still
// holds what was read. Columns: ailleurs (the cursor on another article), dansUnite (the
// call inside the caller's unit).

#include <QTest>

namespace fixture {

inline void articleLaisse_data()
{
    QTest::addColumn<bool>("ailleurs");
    QTest::addColumn<bool>("dansUnite");
    QTest::newRow("cursor on another article, inside a unit") << true << true;
    QTest::newRow("read before another station's change, no unit") << false << false;
}

} // namespace fixture
