/*
 * Tests the input dialog built by DlgInput and its shortcut functions, and the colour combo box
 * inside it. DlgInput takes a caption, a TDlgInputValueSet of rows to show, a TfmDlgInputParams of
 * values and labels, and a close procedure. The dialog shows itself; on closing it passes its
 * sender and result to the procedure once, and it is then deleted by a deferred delete. Recorder
 * keeps what the procedure saw, ProcessDeletes sends the deferred deletes, and cleanup removes any
 * dialog a test left open. The colour box tests cover the keyword entries, the single entry for
 * any other colour, and the ARGB value each choice yields.
 */
#include "dialogs/ColorComboBox.h"
#include "base/IDialogService.h"
#include "dialogs/dlgInputFm.h"
#include "ui_dlgInputFm.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

#include <cmath>
#include <limits>

namespace {

// What one close procedure call saw.
struct TClose
{
    // Number of times the close procedure ran; the tests expect one at most.
    int calls = 0;
    // -1 until the procedure runs, then the result it was given.
    int result = -1;
    TfmDlgInputParams params;
    // Whether the dialog was already hidden when its procedure ran; stays false for a null sender.
    bool senderHidden = false;
};

// The lambda keeps a reference to AClose, so AClose must outlive the dialog. It copies Params from
// the sender at call time, which is how the tests read the values a dialog returns.
TDlgInputCloseDialogProc Recorder(TClose &AClose)
{
    return [&AClose](TfmDlgInput *ASender, int AResult) {
        ++AClose.calls;
        AClose.result = AResult;
        AClose.senderHidden = ASender && ASender->isHidden();
        if (ASender)
            AClose.params = ASender->Params();
    };
}

// Counts the top-level TfmDlgInput widgets, hidden ones included, so a dialog that is closed but
// not yet deleted still counts.
int OpenDialogs()
{
    int n = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<TfmDlgInput *>(w))
            ++n;
    return n;
}

// Dialogs end through DeferredDelete events, and the event loop does not run between test steps,
// so these events are sent by hand before the tests check that a QPointer has gone null.
void ProcessDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Every value and label is set and differs from the defaults, so a test can see whether hidden
// rows still carry their values through the dialog.
TfmDlgInputParams AllParams()
{
    TfmDlgInputParams p;
    p.StringValue = QStringLiteral("Изм_01");
    p.NumericValue = 42;
    p.BoolValue = true;
    p.ColorValue = 0xFF008000u;
    p.StringValueLabel = QStringLiteral("Название");
    p.NumericValueLabel = QStringLiteral("Число");
    p.BoolValueLabel = QStringLiteral("Удалить исходные");
    p.ColorValueLabel = QStringLiteral("Цвет");
    return p;
}

} // namespace

class TestDlgInput : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();

    void valueSet();
    void rows_data();
    void rows();
    void fillsEveryRow();
    void closing_data();
    void closing();
    void hiddenRowsReturnTheirValues();
    void closeProcedureRunsOnce();
    void noCloseProcedure();
    void executeRaisesAndReleases();
    void operations_data();
    void operations();
    void colourBoxKeywords();
    void colourBoxOtherColour();
    void colourBoxChoice();
};

void TestDlgInput::cleanup()
{
    // Collected first: a dialog takes its own top-level popups (the colour
    // box's list) with it.
    QList<QPointer<TfmDlgInput>> dialogs;
    // QPointer guards the second loop: deleting one dialog may delete another widget in the list
    // before its turn.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<TfmDlgInput *>(w))
            dialogs.append(d);
    for (const QPointer<TfmDlgInput> &d : dialogs)
        delete d.data();
}

void TestDlgInput::valueSet()
{
    // Bit n stands for the enumerator of value n: dvString (0) and dvColor (3) give 0b0001 |
    // 0b1000 = 0b1001, and FromBits rebuilds the same set.
    const TDlgInputValueSet s{dvString, dvColor};
    QCOMPARE(s.Bits(), quint8(0b1001));
    QVERIFY(s.Contains(dvString));
    QVERIFY(!s.Contains(dvNumeric));
    QVERIFY(!s.Contains(dvBool));
    QVERIFY(s.Contains(dvColor));
    QCOMPARE(TDlgInputValueSet::FromBits(0b1001), s);
    QCOMPARE(TDlgInputValueSet().Bits(), quint8(0));
    QCOMPARE(int(dvString), 0);
    QCOMPARE(int(dvNumeric), 1);
    QCOMPARE(int(dvBool), 2);
    QCOMPARE(int(dvColor), 3);
}

void TestDlgInput::rows_data()
{
    QTest::addColumn<int>("bits");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<int>("height");
    // 64 (buttons) + 25 (hidden caption, still counted) + rows of 64 + 10.
    QTest::newRow("text") << 0b0001 << QStringList{QStringLiteral("flString")} << 163;
    // Each single row gives 64 + 25 + 64 + 10 = 163, whichever row it is.
    QTest::newRow("number") << 0b0010 << QStringList{QStringLiteral("flNumber")} << 163;
    QTest::newRow("check box") << 0b0100 << QStringList{QStringLiteral("flBool")} << 163;
    QTest::newRow("colour") << 0b1000 << QStringList{QStringLiteral("flColor")} << 163;
    // Each further row adds 64: 227 for two rows, 291 for three, 355 for all four.
    QTest::newRow("text, colour") << 0b1001 << QStringList{QStringLiteral("flString"), QStringLiteral("flColor")} << 227;
    QTest::newRow("text, check box") << 0b0101 << QStringList{QStringLiteral("flString"), QStringLiteral("flBool")} << 227;
    QTest::newRow("number, colour") << 0b1010 << QStringList{QStringLiteral("flNumber"), QStringLiteral("flColor")} << 227;
    QTest::newRow("three") << 0b1101
                           << QStringList{QStringLiteral("flString"), QStringLiteral("flBool"), QStringLiteral("flColor")} << 291;
    QTest::newRow("all") << 0b1111
                         << QStringList{QStringLiteral("flString"), QStringLiteral("flNumber"), QStringLiteral("flBool"),
                                        QStringLiteral("flColor")}
                         << 355;
    // With no rows the height formula is not applied and the dialog keeps DesignedHeight.
    QTest::newRow("none keeps the designed height") << 0 << QStringList() << TfmDlgInput::DesignedHeight;
}

void TestDlgInput::rows()
{
    QFETCH(int, bits);
    QFETCH(QStringList, shown);
    QFETCH(int, height);
    TClose close;
    QPointer<TfmDlgInput> dlg = DlgInput(QStringLiteral("Заголовок"), TDlgInputValueSet::FromBits(quint8(bits)),
                                         AllParams(), Recorder(close));
    QVERIFY(dlg);
    QVERIFY(QTest::qWaitForWindowExposed(dlg));
    QCOMPARE(dlg->windowTitle(), QStringLiteral("Заголовок"));
    QCOMPARE(dlg->ui->lCaption->text(), QStringLiteral("Заголовок"));
    // The caption goes into the title and into lCaption, yet the caption panel stays hidden.
    QVERIFY(!dlg->ui->pnlCaption->isVisible());
    QCOMPARE(dlg->width(), TfmDlgInput::DesignedWidth);
    QCOMPARE(dlg->height(), height);
    QCOMPARE(dlg->objectName(), QStringLiteral("fmDlgInput"));

    // The visible rows stack from the top in the order text, number, check
    // box, colour; the hidden ones take no space.
    int y = 0;
    // The visible rows must follow each other with no gap: the first starts at 0, the next at
    // RowHeight, and so on, while hidden rows are skipped.
    for (QWidget *row : {dlg->ui->flString, dlg->ui->flNumber, dlg->ui->flBool, dlg->ui->flColor}) {
        QCOMPARE(row->isVisible(), shown.contains(row->objectName()));
        if (!row->isVisible())
            continue;
        QCOMPARE(row->geometry().top(), y);
        QCOMPARE(row->height(), TfmDlgInput::RowHeight);
        y += TfmDlgInput::RowHeight;
    }
    // The button bar reaches the window's bottom edge; QRect::bottom is inclusive, hence height −
    // 1.
    QCOMPARE(dlg->ui->flBottom->geometry().bottom(), dlg->height() - 1);
    // "OK" stands left of "Отмена" at the right edge.
    QVERIFY(dlg->ui->btOk->geometry().right() < dlg->ui->btCancel->geometry().left());
    QCOMPARE(dlg->ui->btOk->text(), QStringLiteral("OK"));
    QCOMPARE(dlg->ui->btCancel->text(), QStringLiteral("Отмена"));
    // Opening the dialog must not call its close procedure.
    QCOMPARE(close.calls, 0);
}

void TestDlgInput::fillsEveryRow()
{
    TClose close;
    // Only the text row is shown, yet every control is filled from the params; the number box also
    // keeps its range of 0 to 100.
    QPointer<TfmDlgInput> dlg = DlgInput(QString(), {dvString}, AllParams(), Recorder(close));
    QCOMPARE(dlg->ui->lString->text(), QStringLiteral("Название"));
    QCOMPARE(dlg->ui->eString->text(), QStringLiteral("Изм_01"));
    QCOMPARE(dlg->ui->lNumber->text(), QStringLiteral("Число"));
    QCOMPARE(dlg->ui->eNumber->value(), 42);
    QCOMPARE(dlg->ui->eNumber->minimum(), 0);
    QCOMPARE(dlg->ui->eNumber->maximum(), 100);
    QCOMPARE(dlg->ui->chkBool->text(), QStringLiteral("Удалить исходные"));
    QVERIFY(dlg->ui->chkBool->isChecked());
    QCOMPARE(dlg->ui->lColor->text(), QStringLiteral("Цвет"));
    QCOMPARE(dlg->ui->cbColor->Color(), 0xFF008000u);
    // Every designed widget must exist under its object name, shown or hidden; QVERIFY2 reports
    // the missing name.
    for (const char *name : {"pnlCaption", "lCaption", "flString", "lString", "eString", "flNumber", "lNumber",
                             "eNumber", "flBool", "chkBool", "flColor", "lColor", "cbColor", "flBottom", "btOk", "btCancel"})
        QVERIFY2(dlg->findChild<QWidget *>(QString::fromLatin1(name)), name);
}

void TestDlgInput::closing_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<int>("result");
    // OK and Return give mrOk, Отмена gives mrCancel, and the close box and Escape give mrNone.
    QTest::newRow("OK") << QStringLiteral("ok") << mrOk;
    QTest::newRow("Отмена") << QStringLiteral("cancel") << mrCancel;
    QTest::newRow("close box") << QStringLiteral("close") << mrNone;
    QTest::newRow("Escape") << QStringLiteral("escape") << mrNone;
    QTest::newRow("Return") << QStringLiteral("return") << mrOk;
}

void TestDlgInput::closing()
{
    QFETCH(QString, way);
    QFETCH(int, result);
    TClose close;
    QPointer<TfmDlgInput> dlg = DlgInputStringColor(QStringLiteral("Изменить измерение"), QStringLiteral("Название"),
                                                    QStringLiteral("Изм_01"), QStringLiteral("Цвет"), 0xCB4178AAu,
                                                    Recorder(close));
    QVERIFY(QTest::qWaitForWindowExposed(dlg));
    // Both values are edited before closing, so the returned params must hold the edits under
    // every way of closing.
    dlg->ui->eString->clear();
    QTest::keyClicks(dlg->ui->eString, QStringLiteral("Run 7"));
    // Choosing "Blue" must return 0xFF0000FF in place of the 0xCB4178AA passed in.
    dlg->ui->cbColor->setCurrentIndex(dlg->ui->cbColor->findText(QStringLiteral("Blue")));
    if (way == QLatin1String("ok"))
        QTest::mouseClick(dlg->ui->btOk, Qt::LeftButton);
    else if (way == QLatin1String("cancel"))
        QTest::mouseClick(dlg->ui->btCancel, Qt::LeftButton);
    else if (way == QLatin1String("close"))
        dlg->close();
    else if (way == QLatin1String("escape"))
        QTest::keyClick(dlg->ui->eString, Qt::Key_Escape);
    else
        QTest::keyClick(dlg->ui->eString, Qt::Key_Return);

    // The procedure runs once, and only after the dialog is hidden.
    QCOMPARE(close.calls, 1);
    QCOMPARE(close.result, result);
    QVERIFY(close.senderHidden);
    // The values come back whatever the result.
    QCOMPARE(close.params.StringValue, QStringLiteral("Run 7"));
    QCOMPARE(close.params.ColorValue, 0xFF0000FFu);
    QCOMPARE(close.params.StringValueLabel, QStringLiteral("Название"));
    // The dialog outlives its procedure and keeps its result until the deferred delete removes it.
    QVERIFY(dlg);
    QCOMPARE(dlg->Result(), result);
    ProcessDeletes();
    QVERIFY(!dlg);
    QCOMPARE(close.calls, 1);
    QCOMPARE(OpenDialogs(), 0);
}

void TestDlgInput::hiddenRowsReturnTheirValues()
{
    TClose close;
    TfmDlgInputParams p = AllParams();
    p.NumericValue = 7.5; // whole numbers only: half to even
    p.NumericValueLabel = QStringLiteral("Число");
    TfmDlgInput *dlg = DlgInput(QString(), {dvString}, p, Recorder(close));
    dlg->ui->eString->setText(QStringLiteral("Другое"));
    QTest::mouseClick(dlg->ui->btOk, Qt::LeftButton);
    QCOMPARE(close.result, mrOk);
    QCOMPARE(close.params.StringValue, QStringLiteral("Другое"));
    // The hidden number row still returns its value, rounded by the spin box: 7.5 goes half to
    // even and becomes 8.0.
    QCOMPARE(close.params.NumericValue, 8.0);
    QVERIFY(close.params.BoolValue);
    QCOMPARE(close.params.ColorValue, 0xFF008000u);
    QCOMPARE(close.params.NumericValueLabel, QStringLiteral("Число"));
}

void TestDlgInput::closeProcedureRunsOnce()
{
    int calls = 0;
    QPointer<TfmDlgInput> dlg = DlgInputString(QString(), QString(), QString(), [&calls](TfmDlgInput *ASender, int) {
        ++calls;
        // Closing again from inside changes nothing.
        ASender->close();
        ASender->reject();
    });
    QTest::mouseClick(dlg->ui->btOk, Qt::LeftButton);
    // A close from outside, after the procedure has run, must not call the procedure again either.
    dlg->close();
    QCOMPARE(calls, 1);
    ProcessDeletes();
    QVERIFY(!dlg);
}

void TestDlgInput::noCloseProcedure()
{
    // A null close procedure is allowed: the dialog still closes, keeps its params until it is
    // deleted, and then deletes itself.
    QPointer<TfmDlgInput> dlg = DlgInputString(QStringLiteral("c"), QStringLiteral("l"), QStringLiteral("v"), nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(dlg));
    QTest::mouseClick(dlg->ui->btOk, Qt::LeftButton);
    QCOMPARE(dlg->Params().StringValue, QStringLiteral("v"));
    ProcessDeletes();
    QVERIFY(!dlg);
}

void TestDlgInput::executeRaisesAndReleases()
{
    TClose close;
    TfmDlgInputParams p = AllParams();
    // A NaN number must make DlgInput throw; by then no dialog may be left among the top-level
    // widgets and the procedure must not have run.
    p.NumericValue = std::numeric_limits<double>::quiet_NaN();
    bool raised = false;
    try {
        DlgInput(QString(), {dvNumeric}, p, Recorder(close));
    } catch (const std::exception &) {
        raised = true;
    }
    QVERIFY(raised);
    QCOMPARE(OpenDialogs(), 0);
    QCOMPARE(close.calls, 0);
}

void TestDlgInput::operations_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("bits");
    // Rows set by each shortcut: text only 0b0001, text and check box 0b0101, text and colour
    // 0b1001.
    QTest::newRow("DlgInputString") << QStringLiteral("string") << 0b0001;
    QTest::newRow("DlgInputStringBool") << QStringLiteral("bool") << 0b0101;
    QTest::newRow("DlgInputStringColor") << QStringLiteral("color") << 0b1001;
}

void TestDlgInput::operations()
{
    QFETCH(QString, operation);
    QFETCH(int, bits);
    TClose close;
    TfmDlgInput *dlg = nullptr;
    if (operation == QLatin1String("string"))
        dlg = DlgInputString(QStringLiteral("Копия сессии"), QStringLiteral("Наименование"), QStringLiteral("S_"),
                             Recorder(close));
    else if (operation == QLatin1String("bool"))
        dlg = DlgInputStringBool(QStringLiteral("Усреднить результат"), QStringLiteral("Новое название"),
                                 QStringLiteral("Ср"), QStringLiteral("Удалить исходные"), true, Recorder(close));
    else
        dlg = DlgInputStringColor(QStringLiteral("Изменить измерение"), QStringLiteral("Название"), QStringLiteral("x"),
                                  QStringLiteral("Цвет"), 0xFFFF0000u, Recorder(close));
    QCOMPARE(dlg->InputValueSet().Bits(), quint8(bits));
    QTest::mouseClick(dlg->ui->btCancel, Qt::LeftButton);
    QCOMPARE(close.calls, 1);
    QCOMPARE(close.result, mrCancel);
    const TfmDlgInputParams &r = close.params;
    // Only the operation's own fields are set; the others stay empty.
    if (operation == QLatin1String("string")) {
        QCOMPARE(r.StringValueLabel, QStringLiteral("Наименование"));
        QCOMPARE(r.StringValue, QStringLiteral("S_"));
        QVERIFY(!r.BoolValue);
        QVERIFY(r.BoolValueLabel.isEmpty());
        QVERIFY(r.ColorValueLabel.isEmpty());
    } else if (operation == QLatin1String("bool")) {
        QCOMPARE(r.StringValue, QStringLiteral("Ср"));
        QCOMPARE(r.BoolValueLabel, QStringLiteral("Удалить исходные"));
        QVERIFY(r.BoolValue);
        QVERIFY(r.ColorValueLabel.isEmpty());
    } else {
        QCOMPARE(r.StringValue, QStringLiteral("x"));
        QCOMPARE(r.ColorValueLabel, QStringLiteral("Цвет"));
        QCOMPARE(r.ColorValue, 0xFFFF0000u);
        QVERIFY(r.BoolValueLabel.isEmpty());
    }
    // No shortcut fills the number row, so its label stays empty and its value 0.
    QVERIFY(r.NumericValueLabel.isEmpty());
    QCOMPARE(r.NumericValue, 0.0);
}

void TestDlgInput::colourBoxKeywords()
{
    TColorComboBox box;
    // Before SetColor the box has one entry per keyword name and no custom entry, which
    // CustomIndex reports as -1.
    QCOMPARE(box.count(), int(TColorText::KeywordNames().size()));
    QCOMPARE(box.CustomIndex(), -1);
    box.SetColor(0xFFFF0000u);
    QCOMPARE(box.currentText(), QStringLiteral("Red"));
    QCOMPARE(box.Color(), 0xFFFF0000u);
    QCOMPARE(box.CustomIndex(), -1);
    // Every entry has an opaque swatch of its colour.
    for (int i = 0; i < box.count(); ++i) {
        const QImage img = box.itemIcon(i).pixmap(16, 16).toImage();
        const QRgb c = box.itemData(i, TColorComboBox::ColorRole).value<quint32>();
        // The entry's colour is compared with its alpha forced to full, since the swatch is always
        // drawn opaque.
        QCOMPARE(img.pixel(8, 8), c | 0xFF000000u);
    }
}

void TestDlgInput::colourBoxOtherColour()
{
    TColorComboBox box;
    // A colour with no keyword becomes an extra entry at index 0, written as "#" and eight hex
    // digits in alpha-first order, so 0xCB4178AA shows as "#CB4178AA".
    box.SetColor(0xCB4178AAu);
    QCOMPARE(box.CustomIndex(), 0);
    QCOMPARE(box.currentIndex(), 0);
    QCOMPARE(box.currentText(), QStringLiteral("#CB4178AA"));
    QCOMPARE(box.count(), int(TColorText::KeywordNames().size()) + 1);
    // The value keeps its alpha; the swatch shows it opaque.
    QCOMPARE(box.Color(), 0xCB4178AAu);
    QCOMPARE(box.itemIcon(0).pixmap(16, 16).toImage().pixel(8, 8), 0xFF4178AAu);
    // Another such colour replaces the entry; a keyword removes it.
    box.SetColor(0x80123456u);
    QCOMPARE(box.count(), int(TColorText::KeywordNames().size()) + 1);
    QCOMPARE(box.Color(), 0x80123456u);
    box.SetColor(0xFF0000FFu);
    QCOMPARE(box.CustomIndex(), -1);
    QCOMPARE(box.currentText(), QStringLiteral("Blue"));
}

void TestDlgInput::colourBoxChoice()
{
    TColorComboBox box;
    box.SetColor(0xCB4178AAu);
    // Choosing a keyword does not remove the custom entry: index 0 still yields 0xCB4178AA
    // afterwards. Only SetColor with a keyword colour removes it.
    box.setCurrentIndex(box.findText(QStringLiteral("Aqua")));
    QCOMPARE(box.Color(), 0xFF00FFFFu);
    box.setCurrentIndex(box.findText(QStringLiteral("Cyan")));
    // Aqua and Cyan are separate entries with the same value 0xFF00FFFF.
    QCOMPARE(box.Color(), 0xFF00FFFFu);
    box.setCurrentIndex(0);
    QCOMPARE(box.Color(), 0xCB4178AAu);
}

QTEST_MAIN(TestDlgInput)
#include "tst_DlgInput.moc"
