// The list of runs in the main window: its buttons, its menu and the input
// dialog reach the list controller, and the list view shows what it did.
#include "WindowFixture.h"

#include "dialogs/dlgInputFm.h"
#include "storage/LSResult.h"
#include "view/ResultListDelegate.h"
#include "ui_dlgInputFm.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolTip>

namespace {

const QString kSession = QStringLiteral("S");

struct TWiringFixture : TWindowFixture
{
    QString FileOf(const QString &AName) const { return SessionFolder(kSession) + QLatin1Char('/') + AName + QStringLiteral(".strc"); }

    // A run of one 5 m segment of ATimeMs.
    void WriteRun(const QString &AName, double ATimeMs)
    {
        TLSResult r;
        r.Descr = AName;
        r.ReflectorCount = 2;
        r.ReflectorDistances[0] = 5.0;
        r.ReflectorTimesMs[0] = ATimeMs;
        r.SaveToFile(FileOf(AName));
    }

    // Writes the runs, starts the window with its list on screen and loads
    // the session.
    void Open(const QList<std::pair<QString, double>> &ARuns)
    {
        AddSession(kSession);
        for (const auto &[name, time] : ARuns)
            WriteRun(name, time);
        Create();
        window->resize(1024, 700);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        SelectSession(kSession);
    }

    QListView *List() const { return Form(*window)->tw1; }

    // The names as the window's list view shows them.
    QStringList ListNames() const
    {
        QStringList names;
        for (int i = 0; i < List()->model()->rowCount(); ++i)
            names << List()->model()->index(i, 0).data().toString();
        return names;
    }

    QPoint IndicatorCentre(int ARow) const
    {
        return TResultListDelegate::IndicatorRect(List()->visualRect(List()->model()->index(ARow, 0))).center();
    }

    TfmDlgInput *Dialog() const { return window->findChild<TfmDlgInput *>(); }
};

} // namespace

class TestListWiring : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sortButton();
    void multiSelectButton();
    void averageThroughTheMenu();
    void damagedRunMarked();
};

void TestListWiring::sortButton()
{
    TWiringFixture f;
    f.Open({{"b", 3000}, {"B", 1000}, {"abc", 500}});
    QCOMPARE(Form(*f.window)->Button2->toolTip(), QStringLiteral("Сортировка по названию/результату"));
    QCOMPARE(f.window->ResultList().SortMode(), TLSSortMode::smByName);

    // The button reacts as it goes down, before it is released.
    QTest::mousePress(Form(*f.window)->Button2, Qt::LeftButton);
    QCOMPARE(f.window->ResultList().SortMode(), TLSSortMode::smByFinalTime);
    const QStringList byTime({"abc", "B", "b"});
    QCOMPARE(f.ListNames(), byTime);
    QTest::mouseRelease(Form(*f.window)->Button2, Qt::LeftButton);
    QCOMPARE(f.ListNames(), byTime);

    QTest::mouseClick(Form(*f.window)->Button2, Qt::LeftButton);
    QCOMPARE(f.window->ResultList().SortMode(), TLSSortMode::smByName);
    QCOMPARE(f.ListNames(), QStringList({"B", "abc", "b"}));
    QVERIFY(f.dialogs.Dialogs.isEmpty());
}

void TestListWiring::multiSelectButton()
{
    TWiringFixture f;
    f.Open({{"A", 1000}, {"B", 2000}});
    QToolButton *button = Form(*f.window)->btMultiSelect;
    const QImage off = button->icon().pixmap(32).toImage();

    // The button reacts as it goes down; it shows the mode by its icon and
    // colours.
    QTest::mousePress(button, Qt::LeftButton);
    QVERIFY(f.window->ResultList().ListMultiselect());
    QVERIFY(button->styleSheet().contains(QStringLiteral("#4169E1")));
    QVERIFY(button->icon().pixmap(32).toImage() != off);
    QTest::mouseRelease(button, Qt::LeftButton);
    QVERIFY(f.window->ResultList().ListMultiselect());

    // A click on a row's square in the window's list marks the run and
    // selects it; its file stays as it was.
    const QByteArray file = [&] {
        QFile in(f.FileOf(QStringLiteral("B")));
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }();
    QTest::mouseClick(f.List()->viewport(), Qt::LeftButton, {}, f.IndicatorCentre(1));
    QCOMPARE(f.window->Results().MarkedRows(), QList<int>{1});
    QCOMPARE(f.List()->currentIndex().row(), 1);
    QCOMPARE(f.window->ResultList().SelectedRow(), 1);
    QVERIFY(f.window->Results().Result(1)->Active);
    QFile in(f.FileOf(QStringLiteral("B")));
    QVERIFY(in.open(QIODevice::ReadOnly));
    QCOMPARE(in.readAll(), file);

    // Pressed again: the mode and the marks go, the look comes back.
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(!f.window->ResultList().ListMultiselect());
    QVERIFY(f.window->Results().MarkedRows().isEmpty());
    QVERIFY(button->styleSheet().contains(QStringLiteral("#000000")));
    QCOMPARE(button->icon().pixmap(32).toImage(), off);
}

void TestListWiring::averageThroughTheMenu()
{
    TWiringFixture f;
    f.Open({{"0", 900}, {"A", 1000}, {"B", 1200}, {"Z", 5000}});
    // The list menu holds the list's actions, each enabled.
    const QMenu *menu = f.window->findChild<QMenu *>(QStringLiteral("ppListMenu"));
    QVERIFY(menu);
    for (QAction *action : {Form(*f.window)->mListEdit, Form(*f.window)->mListDel, Form(*f.window)->mListGroup}) {
        QVERIFY2(menu->actions().contains(action), qPrintable(action->objectName()));
        QVERIFY2(action->isEnabled(), qPrintable(action->objectName()));
    }

    QTest::mousePress(Form(*f.window)->btMultiSelect, Qt::LeftButton);
    for (int row : {1, 2})
        QTest::mouseClick(f.List()->viewport(), Qt::LeftButton, {}, f.IndicatorCentre(row));
    QCOMPARE(f.window->Results().MarkedRows(), (QList<int>{1, 2}));

    // The menu item opens the designed dialog with the proposed name.
    Form(*f.window)->mListGroup->trigger();
    TfmDlgInput *dlg = f.Dialog();
    QVERIFY(dlg);
    QCOMPARE(dlg->Caption(), QStringLiteral("Усреднить результат"));
    QCOMPARE(dlg->ui->lString->text(), QStringLiteral("Новое название"));
    QCOMPARE(dlg->ui->eString->text(), QStringLiteral("AM"));
    QCOMPARE(dlg->ui->chkBool->text(), QStringLiteral("Удалить исходные"));
    QVERIFY(dlg->ui->chkBool->isChecked());
    QVERIFY(!dlg->ui->flColor->isVisibleTo(dlg));
    dlg->ui->chkBool->setChecked(true);
    dlg->ui->btOk->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!f.Dialog());

    // The list view shows the new list with the average selected.
    QVERIFY(f.dialogs.Dialogs.isEmpty());
    QCOMPARE(f.ListNames(), QStringList({"0", "AM", "Z"}));
    QCOMPARE(f.List()->currentIndex().row(), 1);
    QVERIFY(f.List()->selectionModel()->isRowSelected(1, QModelIndex()));
    QVERIFY(!f.window->ResultList().ListMultiselect());
    QVERIFY(Form(*f.window)->btMultiSelect->styleSheet().contains(QStringLiteral("#000000")));
}

void TestListWiring::damagedRunMarked()
{
    // "B" was cut off after its reflector count: its one time is missing.
    TWiringFixture f;
    f.AddSession(kSession);
    f.WriteRun(QStringLiteral("B"), 2110);
    const QString file = f.FileOf(QStringLiteral("B"));
    QByteArray bytes = [&] {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }();
    const qsizetype cut = bytes.indexOf("t0=");
    QVERIFY(cut > 0);
    bytes.truncate(cut);
    {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
    }
    f.Open({{"A", 4600}});
    QCOMPARE(f.ListNames(), QStringList({"A", "B"}));
    const QModelIndex b = f.List()->model()->index(1, 0);
    QVERIFY(b.data(TResultListModel::rlDamaged).toBool());
    QVERIFY(!b.data(TResultListModel::rlShown).toBool());
    f.List()->clearSelection();

    // The mark on the row, and the reason on hovering it.
    const QRect row = f.List()->visualRect(b);
    const QRect mark = TResultListDelegate::MarkRect(row, 0, 0);
    const QImage image = f.List()->viewport()->grab().toImage();
    const QRgb centreLeft = image.pixel(mark.left() + mark.width() / 5, mark.center().y());
    QVERIFY2(qRed(centreLeft) > 160 && qGreen(centreLeft) < 80 && qBlue(centreLeft) < 80,
             qPrintable(QString::number(centreLeft, 16)));
    QHelpEvent hover(QEvent::ToolTip, mark.center(), f.List()->viewport()->mapToGlobal(mark.center()));
    QApplication::sendEvent(f.List()->viewport(), &hover);
    QVERIFY2(QToolTip::text().contains(QStringLiteral("нет значения t0")), qPrintable(QToolTip::text()));
    QVERIFY(QToolTip::text().startsWith(QStringLiteral("B\n")));
    QToolTip::hideText();

    // Its square does not show it, and its file stays as it was.
    QTest::mouseClick(f.List()->viewport(), Qt::LeftButton, {}, f.IndicatorCentre(1));
    QVERIFY(!b.data(TResultListModel::rlShown).toBool());
    QFile in(file);
    QVERIFY(in.open(QIODevice::ReadOnly));
    QCOMPARE(in.readAll(), bytes);
}

QTEST_MAIN(TestListWiring)
#include "tst_ListWiring.moc"
