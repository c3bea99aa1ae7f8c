#pragma once

#include "FakeConnectionManager.h"

#include "timing/RunController.h"

#include <QList>
#include <QtTest>

// A whole run through the device on a connected, idle link: "Старт", a pass
// at each reflector at the device times APassesMs (ms), and the stop that
// finishes it.
inline void RunThroughDevice(TRunController &ARuns, TFakeConnectionManager &ALink, const QList<int> &APassesMs)
{
    ARuns.btStartClick();
    QCOMPARE(ARuns.Mode(), TLSMode::lsmMeasure);
    for (int t : APassesMs)
        ALink.Notify(QByteArray::number(t) + ",1,2\r\n");
    QVERIFY(ARuns.Run().FMeasureSuccesful);
    ARuns.Timer1Timer();
    QCOMPARE(ARuns.Mode(), TLSMode::lsmIdle);
}
