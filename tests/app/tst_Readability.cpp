// The window is used with gloves on a touch screen and read from a few
// metres: every control a finger can reach is at least 48 px each way (in
// the main window, its menus, the settings, conditions and input dialogs and
// the message boxes, whose text is at least 13 pt as well), the
// icon-only buttons are named for screen readers and automated checks, and
// icons stay sharp at the screen's scale (this test runs once more with
// QT_SCALE_FACTOR=2).
#include "WindowFixture.h"

#include "dialogs/ConditionsFm.h"
#include "dialogs/QtDialogService.h"
#include "dialogs/SettingsFm.h"
#include "dialogs/dlgInputFm.h"
#include "storage/LSResult.h"
#include "storage/LSUtils.h"
#include "storage/SessionConditions.h"
#include "ui_SettingsFm.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTabWidget>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

namespace {

// kTouch is the least width and height in pixels for anything a finger presses, and also for list
// and grid rows. kTextPoints is the least font size in points for shown text.
constexpr int kTouch = 48;
constexpr qreal kTextPoints = 13.0;

// Controls a finger presses or types into; a line edit inside a spin box or
// combo box is part of that control.
bool IsControl(const QWidget *AWidget)
{
    // Every button kind (tool buttons and check boxes included), combo boxes and spin boxes count
    // as whole controls.
    if (qobject_cast<const QAbstractButton *>(AWidget) || qobject_cast<const QComboBox *>(AWidget) ||
        qobject_cast<const QAbstractSpinBox *>(AWidget))
        return true;
    // A line edit counts only on its own. The one inside a spin box or combo box is measured
    // through its parent control, not by itself.
    return qobject_cast<const QLineEdit *>(AWidget) && !qobject_cast<QAbstractSpinBox *>(AWidget->parentWidget()) &&
           !qobject_cast<QComboBox *>(AWidget->parentWidget());
}

// Names a widget in a failure message: its object name when set, otherwise its class name followed
// by a button's text, such as "QPushButton OK".
QString Shown(const QWidget *AWidget)
{
    const QString name = AWidget->objectName();
    if (!name.isEmpty())
        return name;
    const auto *button = qobject_cast<const QAbstractButton *>(AWidget);
    return QString::fromLatin1(AWidget->metaObject()->className()) + (button ? QLatin1Char(' ') + button->text() : QString());
}

// Walks every descendant, skipping non-controls and widgets hidden relative to the window. Each
// control under 48 px in width or in height is recorded as "name WxH", for example "btOk 40x48".
QStringList SmallControls(QWidget &AWindow)
{
    QStringList small;
    for (QWidget *w : AWindow.findChildren<QWidget *>()) {
        if (!IsControl(w) || !w->isVisibleTo(&AWindow))
            continue;
        if (w->width() < kTouch || w->height() < kTouch)
            small << QStringLiteral("%1 %2x%3").arg(Shown(w)).arg(w->width()).arg(w->height());
    }
    return small;
}

// Widgets that show text (labels, controls, tabs, headers) in a font
// smaller than the main window's.
QStringList SmallTexts(QWidget &AWindow)
{
    QStringList small;
    QList<QWidget *> widgets = AWindow.findChildren<QWidget *>();
    // The window is prepended so its own font is checked too. The visibility test below always
    // keeps it.
    widgets.prepend(&AWindow);
    for (QWidget *w : widgets) {
        if (!w->isVisibleTo(&AWindow) && w != &AWindow)
            continue;
        // Only controls, labels and tab bars are checked, so plain containers may carry a smaller
        // font without failing.
        if (!IsControl(w) && !qobject_cast<QLabel *>(w) && !qobject_cast<QTabBar *>(w))
            continue;
        if (w->font().pointSizeF() < kTextPoints)
            small << QStringLiteral("%1 %2 pt").arg(Shown(w)).arg(w->font().pointSizeF());
    }
    return small;
}

// Shows AWindow and compares both lists with none.
void CheckReadable(QWidget &AWindow)
{
    AWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&AWindow));
    // Handles pending events after the window is exposed, so sizes and fonts are read as laid out,
    // not as first constructed.
    QApplication::processEvents();
    const QStringList controls = SmallControls(AWindow);
    QVERIFY2(controls.isEmpty(), qPrintable(controls.join(QStringLiteral(", "))));
    const QStringList texts = SmallTexts(AWindow);
    QVERIFY2(texts.isEmpty(), qPrintable(texts.join(QStringLiteral(", "))));
}

void CheckMenu(QMenu &AMenu)
{
    // The menu is popped up and exposed so action geometry is measured as it is shown. Separators
    // and hidden actions are skipped, each other row must be 48 px tall, and the menu font must
    // reach 13 pt.
    AMenu.popup(QPoint(0, 0));
    QVERIFY(QTest::qWaitForWindowExposed(&AMenu));
    QStringList small;
    for (QAction *a : AMenu.actions()) {
        if (a->isSeparator() || !a->isVisible())
            continue;
        if (AMenu.actionGeometry(a).height() < kTouch)
            small << QStringLiteral("%1 %2 px").arg(a->text()).arg(AMenu.actionGeometry(a).height());
    }
    QVERIFY2(small.isEmpty(), qPrintable(small.join(QStringLiteral(", "))));
    QVERIFY(AMenu.font().pointSizeF() >= kTextPoints);
    AMenu.hide();
}

void WriteRun(TWindowFixture &AFixture, const QString &ASession, const QString &AName)
{
    TLSResult r;
    r.Descr = AName;
    // Three reflectors with two segments of 5 m each, timed at 1500 and 1400 ms, give the list a
    // complete run to show.
    r.ReflectorCount = 3;
    r.ReflectorDistances[0] = 5.0;
    r.ReflectorDistances[1] = 5.0;
    r.ReflectorTimesMs[0] = 1500;
    r.ReflectorTimesMs[1] = 1400;
    r.SaveToFile(AFixture.SessionFolder(ASession) + QLatin1Char('/') + AName + QStringLiteral(".strc"));
}

} // namespace

class TestReadability : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void touchTargets_data();
    void touchTargets();
    void listRows();
    void iconOnlyButtonsNamed();
    void iconsSharpAtScale();
    void multiSelectIconFollowsMode();
    void menus();
    void settingsWindow();
    void conditionsDialog();
    void inputDialog();
    void messageBoxes();
};

void TestReadability::touchTargets_data()
{
    QTest::addColumn<bool>("runBar");
    QTest::addColumn<bool>("debug");
    // runBar is passed to Create. debug makes the test press Label5 ten times to bring up the
    // debug controls, which must meet the size rule as well.
    QTest::newRow("run bar") << true << false;
    QTest::newRow("viewer") << false << false;
    QTest::newRow("debug controls shown") << true << true;
}

void TestReadability::touchTargets()
{
    QFETCH(bool, runBar);
    QFETCH(bool, debug);
    TWindowFixture f;
    f.Create(runBar);
    TfmKorvane &w = *f.window;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    if (debug)
        for (int i = 0; i < 10; ++i)
            w.Label5MouseDown();
    // Lets the controls shown by the presses lay out before they are measured.
    QApplication::processEvents();
    QCOMPARE(SmallControls(w), QStringList());
}

void TestReadability::listRows()
{
    TWindowFixture f;
    f.AddSession(QStringLiteral("S"));
    WriteRun(f, QStringLiteral("S"), QStringLiteral("Мазь А_01"));
    WriteRun(f, QStringLiteral("S"), QStringLiteral("Мазь Б_01"));
    f.Create();
    TfmKorvane &w = *f.window;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    f.SelectSession(QStringLiteral("S"));
    QListView *list = Form(w)->tw1;
    QCOMPARE(list->model()->rowCount(), 2);
    // Each row of the results list must be at least 48 px tall, so it can be tapped like any
    // control.
    for (int i = 0; i < 2; ++i)
        QVERIFY(list->visualRect(list->model()->index(i, 0)).height() >= kTouch);
}

void TestReadability::iconOnlyButtonsNamed()
{
    TWindowFixture f;
    f.Create();
    TfmKorvane &w = *f.window;
    int iconOnly = 0;
    for (QToolButton *b : w.findChildren<QToolButton *>()) {
        // A tool button counts as icon-only when it has no text or its style is icon-only. Each
        // one needs an icon and an accessible name equal to its tooltip.
        if (!b->text().isEmpty() && b->toolButtonStyle() != Qt::ToolButtonIconOnly)
            continue;
        ++iconOnly;
        QVERIFY2(!b->icon().isNull(), qPrintable(b->objectName()));
        QVERIFY2(!b->accessibleName().isEmpty(), qPrintable(b->objectName()));
        QCOMPARE(b->accessibleName(), b->toolTip());
    }
    // The session and list menus, the smoothing and time-axis switches, the
    // multi-select and sort buttons.
    QVERIFY(iconOnly >= 6);
    QCOMPARE(Form(w)->Button1->accessibleName(), QStringLiteral("Вкл./выкл. сглаживание"));
    QCOMPARE(Form(w)->btMultiSelect->accessibleName(), QStringLiteral("Режим множественного выбора"));
}

void TestReadability::iconsSharpAtScale()
{
    TWindowFixture f;
    f.Create();
    TfmKorvane &w = *f.window;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // At QT_SCALE_FACTOR=2 the ratio is 2, so a 24×24 icon size must give a 48×48 pixmap. A pixmap
    // upscaled from a smaller picture fails the size comparison.
    const qreal ratio = w.devicePixelRatioF();
    const QList<QAbstractButton *> buttons{Form(w)->btSession, Form(w)->btSettings, Form(w)->Button1, Form(w)->Button7, Form(w)->btMultiSelect,
                                           Form(w)->Button2, Form(w)->btListCommand, Form(w)->btStart, Form(w)->btStop, Form(w)->btConnect};
    for (QAbstractButton *b : buttons) {
        // Drawn for the screen's pixels, not scaled up from a smaller picture.
        const QPixmap pixmap = b->icon().pixmap(b->iconSize(), ratio);
        QVERIFY2(!pixmap.isNull(), qPrintable(b->objectName()));
        QCOMPARE(pixmap.size(), b->iconSize() * ratio);
    }
}

void TestReadability::multiSelectIconFollowsMode()
{
    TWindowFixture f;
    f.Create();
    TfmKorvane &w = *f.window;
    // Compares the rendered images, not the icon objects, so the test checks what the button looks
    // like.
    const QSize size(48, 48);
    const QImage off = Form(w)->btMultiSelect->icon().pixmap(size).toImage();
    // Toggles the mode through the list controller directly, without showing the window. Toggling
    // twice must restore the exact first image.
    w.ResultList().btMultiSelectMouseDown();
    QVERIFY(w.ResultList().ListMultiselect());
    const QImage on = Form(w)->btMultiSelect->icon().pixmap(size).toImage();
    QVERIFY(on != off);
    w.ResultList().btMultiSelectMouseDown();
    QCOMPARE(Form(w)->btMultiSelect->icon().pixmap(size).toImage(), off);
}

void TestReadability::menus()
{
    TWindowFixture f;
    f.AddSession(QStringLiteral("S"));
    f.Create();
    TfmKorvane &w = *f.window;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    for (const char *name : {"ppSessMenu", "ppListMenu"}) {
        auto *menu = w.findChild<QMenu *>(QLatin1String(name));
        QVERIFY2(menu, name);
        CheckMenu(*menu);
    }
}

void TestReadability::settingsWindow()
{
    TLSSettings settings{QString()};
    TfmSettings form;
    // Every page the window shows, one after the other; pro mode shows its
    // two extra fields.
    for (int i = 0; i < 10; ++i)
        form.Label7MouseDown();
    QTabWidget *tabs = form.ui->TabControl1;
    int pages = 0;
    for (int i = 0; i < tabs->count(); ++i) {
        // Only visible tabs are counted and checked.
        if (!tabs->isTabVisible(i))
            continue;
        ++pages;
        tabs->setCurrentIndex(i);
        CheckReadable(form);
        // QVERIFY inside CheckReadable returns only from that helper. Checking currentTestFailed
        // here stops the loop and names the page that failed.
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(tabs->tabText(i)));
    }
    QVERIFY(pages >= 3);
    // The grid's rows are touched too.
    form.ui->eReflectorCount->setValue(4);
    tabs->setCurrentWidget(form.ui->tbReflectors);
    QApplication::processEvents();
    QVERIFY(form.ui->sgReflectors->rowCount() > 0);
    for (int r = 0; r < form.ui->sgReflectors->rowCount(); ++r)
        QVERIFY(form.ui->sgReflectors->rowHeight(r) >= kTouch);
}

void TestReadability::conditionsDialog()
{
    TfmConditions form;
    TSessionConditions conditions;
    // Execute shows the dialog with a callback that does nothing. reject then closes it once it
    // has been measured.
    form.Execute(QStringLiteral("S"), conditions, [](TfmConditions *, int) {});
    CheckReadable(form);
    form.reject();
}

void TestReadability::inputDialog()
{
    // Every row the dialog has, as the list's "Изменить" and "Усреднить"
    // open it between them.
    TfmDlgInput form;
    TfmDlgInputParams params;
    params.StringValue = QStringLiteral("Мазь А_01");
    params.StringValueLabel = QStringLiteral("Название");
    params.NumericValueLabel = QStringLiteral("Число");
    params.BoolValueLabel = QStringLiteral("Удалить исходные");
    params.ColorValueLabel = QStringLiteral("Цвет");
    // Asking for all four kinds of row at once shows every row the dialog can hold, with a label
    // on each.
    form.Execute(QStringLiteral("Изменить измерение"), {dvString, dvNumeric, dvBool, dvColor}, params,
                 [](TfmDlgInput *, int) {});
    CheckReadable(form);
    form.reject();
}

void TestReadability::messageBoxes()
{
    QWidget parent;
    parent.show();
    TQtDialogService dialogs(&parent);
    // The service parents the box to the given widget, which is how findChild finds it afterwards.
    // The callback is empty because the test rejects the box itself.
    dialogs.MessageDialogAsync(QStringLiteral("Удалить \"Мазь А_01\"?"), TMsgDlgType::mtConfirmation,
                               TMsgDlgButtons::mbOKCancel, [](int) {});
    auto *box = parent.findChild<QMessageBox *>();
    QVERIFY(box);
    CheckReadable(*box);
    // A confirmation with OK and Cancel must show exactly those two buttons.
    QCOMPARE(box->buttons().size(), 2);
    box->reject();

    // The input query is checked the same way: its controls must meet the size rule and its text
    // the font rule.
    dialogs.InputQueryAsync(QStringLiteral("Новая"), QStringLiteral("Наименование сессии"), QString(),
                            [](int, const QString &) {});
    auto *input = parent.findChild<QInputDialog *>();
    QVERIFY(input);
    CheckReadable(*input);
    input->reject();
}

QTEST_MAIN(TestReadability)
#include "tst_Readability.moc"
