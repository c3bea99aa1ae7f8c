// Undo in the main window: the "Отменить" button after a deletion, and the
// keyboard's Ctrl+Z and Ctrl+Shift+Z.
#include "WindowFixture.h"

#include "FileHelpers.h"

#include "storage/LSResult.h"
#include "view/UndoControls.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>

namespace {

const QString kSession = QStringLiteral("S");

struct TUndoWindowFixture : TWindowFixture
{
    QString FileOf(const QString &AName) const { return SessionFolder(kSession) + QLatin1Char('/') + AName + QStringLiteral(".strc"); }

    void Open(const QStringList &ANames)
    {
        AddSession(kSession);
        for (const QString &name : ANames) {
            TLSResult r;
            r.Descr = name;
            r.ReflectorCount = 2;
            r.ReflectorDistances[0] = 5.0;
            r.ReflectorTimesMs[0] = 1000;
            r.SaveToFile(FileOf(name));
        }
        Create();
        window->resize(1024, 700);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        SelectSession(kSession);
    }

    QStringList Names() const
    {
        QStringList names;
        for (int i = 0; i < Form(*window)->tw1->model()->rowCount(); ++i)
            names << Form(*window)->tw1->model()->index(i, 0).data().toString();
        return names;
    }

    // "Удалить" from the list menu on the run of ARow, confirmed.
    void DeleteThroughTheMenu(int ARow)
    {
        window->ResultList().SelectRow(ARow);
        Form(*window)->mListDel->trigger();
        dialogs.CloseLast(mrOk);
    }

    QPushButton *UndoButton() const { return window->findChild<QPushButton *>(QStringLiteral("btUndoOffer")); }
};

} // namespace

class TestUndoWiring : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void deleteThenUndoButton();
    void keyboard();
};

void TestUndoWiring::deleteThenUndoButton()
{
    TUndoWindowFixture f;
    f.Open({"A", "B"});
    const QByteArray bytes = ReadAll(f.FileOf("B"));
    QPushButton *button = f.UndoButton();
    QVERIFY(button);
    QVERIFY(!button->isVisible());

    f.DeleteThroughTheMenu(1);
    QCOMPARE(f.Names(), QStringList({"A"}));
    QVERIFY(!QFile::exists(f.FileOf("B")));
    // A large button a finger can hit, over the chart.
    QVERIFY(button->isVisible());
    QCOMPARE(button->text(), QStringLiteral("Отменить"));
    QCOMPARE(button->height(), 48);
    QVERIFY(Form(*f.window)->Chart1->rect().contains(button->geometry()));

    // For a look at the layout: QUORVEL_UNDO_SHOTS=<folder> saves the
    // window with the offer at the two smallest sizes it is made for.
    if (const QString shots = qEnvironmentVariable("QUORVEL_UNDO_SHOTS"); !shots.isEmpty()) {
        for (const QSize size : {QSize(1280, 800), QSize(1024, 600)}) {
            f.window->resize(size);
            QApplication::processEvents();
            f.window->grab().save(QStringLiteral("%1/undo-offer-%2x%3.png").arg(shots).arg(size.width()).arg(size.height()));
        }
        f.window->resize(1024, 700);
        QApplication::processEvents();
        QVERIFY(button->isVisible());
    }

    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(f.Names(), QStringList({"A", "B"}));
    QCOMPARE(ReadAll(f.FileOf("B")), bytes);
    QVERIFY(!button->isVisible());

    // Left alone, the offer ends after its time.
    f.DeleteThroughTheMenu(0);
    QVERIFY(button->isVisible());
    f.undoTimer.RunUntil(f.clock.TickMs() + TUndoControls::OfferMs - 1);
    QVERIFY(button->isVisible());
    f.undoTimer.RunUntil(f.clock.TickMs() + 1);
    QVERIFY(!button->isVisible());
    QCOMPARE(f.Names(), QStringList({"B"}));
}

void TestUndoWiring::keyboard()
{
    TUndoWindowFixture f;
    f.Open({"A", "B"});
    f.DeleteThroughTheMenu(0);
    QCOMPARE(f.Names(), QStringList({"B"}));
    // Shortcuts act in the active window.
    f.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    Form(*f.window)->tw1->setFocus();
    QTest::keyClick(f.window.get(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.Names(), QStringList({"A", "B"}));
    QVERIFY(QFile::exists(f.FileOf("A")));
    QVERIFY(!f.UndoButton()->isVisible());
    QTest::keyClick(f.window.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(f.Names(), QStringList({"B"}));
    QVERIFY(!QFile::exists(f.FileOf("A")));
    // A new session ends the history: Ctrl+Z does nothing there.
    f.window->Sessions().SessionAddClosed(mrOk, QStringLiteral("T"));
    QTest::keyClick(f.window.get(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(!QFile::exists(f.FileOf("A")));
}

QTEST_MAIN(TestUndoWiring)
#include "tst_UndoWiring.moc"
