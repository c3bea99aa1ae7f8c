/*
 * Tests the settings window TfmSettings: its designed layout, and how Execute copies a TLSSettings
 * record into the controls and back on OK only. They also cover the hidden pro-mode flux fields,
 * the reflector length grid with its locale-dependent number text, the folder and help links, and
 * finding the help page. RunWindow and RunShowSettings queue the test's actions on a zero-delay
 * timer, so they run inside the modal loop that Execute or ShowSettings starts. Any window still
 * open afterwards is rejected. Records are compared through Dump, which lists every field, and
 * IntField reads any integer field of a record by name.
 */
#include "FakeDialogService.h"
#include "FakeShell.h"
#include "LocaleGuard.h"

#include "base/AppError.h"
#include "base/ErrorDisplay.h"
#include "dialogs/SettingsFm.h"
#include "storage/LSUtils.h"
#include "ui_SettingsFm.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QtTest>

#include <functional>

namespace {

// Fixed values passed in through Master, so tests can compare the path and URL the window shows
// and the shell receives.
const QString kDataPath = QStringLiteral("/tmp/quorvel-test/Gorvik.Quorvel02/Sessions");
const QString kHelpUrl = QStringLiteral("file:///opt/quorvel/help/index.html");

// A record whose every field differs from the defaults, so that a field
// that is not copied in or out shows.
TLSSettings StoredRecord()
{
    TLSSettings s{QString()};
    s.ReflectorCount = 5;
    // Every distance is 9.0 first, so entries beyond the reflector count differ from the window's
    // default length of 5.00, which countChange relies on.
    s.ReflectorDistances.fill(9.0);
    s.ReflectorDistances[0] = 4.5;
    s.ReflectorDistances[1] = 6.25;
    s.ReflectorDistances[2] = 10.0;
    s.ReflectorDistances[3] = 3.75;
    s.MinSamplesPerReflector = 3;
    // 45000 ms shows as 45 seconds in eMaxWaitTime.
    s.MaxWaitTimeMs = 45000;
    s.MinSamplesPerReflectorGap = 250;
    s.MaxSensorValue = 80;
    s.MinSensorValue = 7;
    s.MaxFluxValue = 9500;
    s.MinFluxValue = 1200;
    s.IpHost = QStringLiteral("10.1.2.3");
    s.IpPort = 8080;
    s.UseVibro = true;
    s.UseSound = false;
    s.SavePath = QStringLiteral("save");
    s.Autosave = true;
    s.BaseTestName = QStringLiteral("Тест_");
    s.Fix01 = true;
    return s;
}

// Every field of a record, all 256 distances included, for comparisons
// that name the field that differs.
QStringList Dump(const TLSSettings &s)
{
    QStringList d{
        QStringLiteral("IniFileName=%1").arg(s.IniFileName),
        QStringLiteral("ReflectorCount=%1").arg(s.ReflectorCount),
        QStringLiteral("SamplesPerSec=%1").arg(double(s.SamplesPerSec)),
        QStringLiteral("MinSamplesPerReflector=%1").arg(s.MinSamplesPerReflector),
        QStringLiteral("MaxWaitTimeMs=%1").arg(s.MaxWaitTimeMs),
        QStringLiteral("MinSamplesPerReflectorGap=%1").arg(s.MinSamplesPerReflectorGap),
        QStringLiteral("MaxSensorValue=%1").arg(s.MaxSensorValue),
        QStringLiteral("MinSensorValue=%1").arg(s.MinSensorValue),
        QStringLiteral("MaxFluxValue=%1").arg(s.MaxFluxValue),
        QStringLiteral("MinFluxValue=%1").arg(s.MinFluxValue),
        QStringLiteral("IpHost=%1").arg(s.IpHost),
        QStringLiteral("IpPort=%1").arg(s.IpPort),
        QStringLiteral("UseVibro=%1").arg(s.UseVibro),
        QStringLiteral("UseSound=%1").arg(s.UseSound),
        QStringLiteral("SavePath=%1").arg(s.SavePath),
        QStringLiteral("Autosave=%1").arg(s.Autosave),
        QStringLiteral("BaseTestName=%1").arg(s.BaseTestName),
        QStringLiteral("Fix01=%1").arg(s.Fix01),
    };
    // 17 significant digits print each double exactly, so two distances that differ in any bit
    // give different lines.
    for (int i = 0; i < TLSSettings::MaxDistances; ++i)
        d.append(QStringLiteral("d%1=%2").arg(i).arg(s.ReflectorDistances[i], 0, 'g', 17));
    return d;
}

int IntField(const TLSSettings &s, const QString &AName)
{
    // The "=" in the prefix keeps a name from matching a longer field name that starts the same
    // way.
    const QString prefix = AName + QLatin1Char('=');
    for (const QString &entry : Dump(s))
        if (entry.startsWith(prefix))
            return entry.mid(prefix.size()).toInt();
    // A name with no entry in the dump stops the whole test run, so a misspelt name in test data
    // cannot pass quietly.
    qFatal("no field %s", qPrintable(AName));
}

// The shell may be null, as linksWithoutShell and several other tests use it.
TSettingsMaster Master(IShell *AShell)
{
    TSettingsMaster m;
    m.DataPath = kDataPath;
    m.Shell = AShell;
    m.HelpUrl = kHelpUrl;
    return m;
}

// Runs AForm.Execute on ASettings; AInside acts on the shown window and
// closes it. A window left open is cancelled, so a faulty test cannot hang.
bool RunWindow(TfmSettings &AForm, TLSSettings &ASettings, const std::function<void(TfmSettings &)> &AInside)
{
    // The timer fires only once Execute has entered its modal loop, so AInside sees the window
    // shown and filled from ASettings.
    QTimer::singleShot(0, &AForm, [&] {
        AInside(AForm);
        // Rejecting a window AInside left open ends the loop, so Execute returns false instead of
        // waiting for a user.
        if (AForm.isVisible())
            AForm.reject();
    });
    // Execute returns true only when the window was closed with OK.
    return AForm.Execute(ASettings);
}

// The same for ShowSettings, whose window the test finds as the modal one.
void RunShowSettings(TLSSettings &ASettings, const TSettingsMaster &AMaster,
                     const std::function<void(TfmSettings &)> &AInside)
{
    // ShowSettings creates its window itself, so the test finds it as the active modal widget once
    // the loop runs.
    QTimer::singleShot(0, [&] {
        auto *form = qobject_cast<TfmSettings *>(QApplication::activeModalWidget());
        QVERIFY(form);
        AInside(*form);
        if (form->isVisible())
            form->reject();
    });
    ShowSettings(ASettings, AMaster);
}

// Every row must have an item in AColumn; item() gives null for a missing cell.
QStringList Column(const QTableWidget *AGrid, int AColumn)
{
    QStringList texts;
    for (int r = 0; r < AGrid->rowCount(); ++r)
        texts.append(AGrid->item(r, AColumn)->text());
    return texts;
}

void SetLength(TfmSettings &w, int ARow, const QString &AText)
{
    // Sets the cell text directly, without opening the cell editor; column 1 holds the lengths.
    w.ui->sgReflectors->item(ARow, 1)->setText(AText);
}

void PressLabel(QLabel *ALabel, int ATimes)
{
    // Each click is one press and release on the label, which the pro-mode counter counts.
    for (int i = 0; i < ATimes; ++i)
        QTest::mouseClick(ALabel, Qt::LeftButton);
}

} // namespace

using TTexts = QList<QPair<int, QString>>;

class TestSettingsFm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void designedWindow();
    void controls_data();
    void controls();
    void filledFromRecord_data();
    void filledFromRecord();
    void readBack_data();
    void readBack();
    void switches_data();
    void switches();
    void waitTime_data();
    void waitTime();
    void closedWithoutOk_data();
    void closedWithoutOk();
    void hiddenPageRoundTrip_data();
    void hiddenPageRoundTrip();
    void proMode_data();
    void proMode();
    void proModeNotKept();
    void proModeQuickTaps();
    void reflectorRows_data();
    void reflectorRows();
    void lengthFormat_data();
    void lengthFormat();
    void countChange_data();
    void countChange();
    void uneditedLengthsKept_data();
    void uneditedLengthsKept();
    void lengthRead_data();
    void lengthRead();
    void lengthEditor();
    void badLengthCell_data();
    void badLengthCell();
    void windowWritesNoFile();
    void links();
    void linksWithoutShell();
    void helpPage();
    void helpPageFound_data();
    void helpPageFound();
};

void TestSettingsFm::designedWindow()
{
    TfmSettings w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Настройки"));
    QCOMPARE(w.size(), QSize(720, 480));

    QTabWidget *tabs = w.ui->TabControl1;
    const QList<QWidget *> pages{w.ui->tbMain, w.ui->tbReflectors, w.ui->tbUI, w.ui->tbOther};
    const QStringList texts{QStringLiteral("Основное"), QStringLiteral("Рефлекторы"), QStringLiteral("Прочие"),
                            QStringLiteral("Справка")};
    QCOMPARE(tabs->count(), 4);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(tabs->widget(i), pages[i]);
        QCOMPARE(tabs->tabText(i), texts[i]);
        // The main page is tab 0 and stays hidden; the other three are visible, and the window
        // opens on the reflector page.
        QCOMPARE(tabs->isTabVisible(i), i != 0);
    }
    QCOMPARE(tabs->currentWidget(), w.ui->tbReflectors);

    QCOMPARE(w.ui->btOk->text(), QStringLiteral("OK"));
    QCOMPARE(w.ui->btCancel->text(), QStringLiteral("Отмена"));
    // Buttons and their bar sized for a gloved finger, once laid out.
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    for (const QPushButton *b : {w.ui->btOk, w.ui->btCancel}) {
        QVERIFY(b->width() >= 48);
        QVERIFY(b->height() >= 48);
    }
    QVERIFY(w.ui->pnlBottom->height() >= 48);

    QCOMPARE(w.ui->sgReflectors->columnCount(), 2);
    QCOMPARE(w.ui->sgReflectors->horizontalHeaderItem(0)->text(), QStringLiteral("Участок"));
    QCOMPARE(w.ui->sgReflectors->horizontalHeaderItem(1)->text(), QStringLiteral("Длина, м"));
    // The length column uses the window's own delegate FValueCol, which supplies the line edit
    // lengthEditor checks.
    QCOMPARE(w.ui->sgReflectors->itemDelegateForColumn(1), w.FValueCol);
    QCOMPARE(w.ui->chkSound->text(), QStringLiteral("Звук при проезде рефлектора"));
    QCOMPARE(w.ui->chkVibro->text(), QStringLiteral("Вибрация при проезде рефлектора"));
    QCOMPARE(w.ui->lPathLabel->text(), QStringLiteral("Путь к файлам:"));
    QCOMPARE(w.ui->btBrowse->text(), QStringLiteral("Просмотр файлов"));
    QCOMPARE(w.ui->Label10->text(), QStringLiteral("Онлайн справка"));
    QCOMPARE(w.ui->Label10->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(w.findChild<QGroupBox *>(QStringLiteral("gbDetectionZone"))->title(),
             QStringLiteral("Зона детекции рефлекторов (от лыжи)"));
    QCOMPARE(w.findChild<QGroupBox *>(QStringLiteral("gbLayout"))->title(), QStringLiteral("Расстановка"));
    QCOMPARE(w.findChild<QGroupBox *>(QStringLiteral("gbUserInterface"))->title(),
             QStringLiteral("Интерфейс пользователя"));
    QCOMPARE(w.findChild<QGroupBox *>(QStringLiteral("gbNetwork"))->title(),
             QStringLiteral("Сетевые параметры датчика"));
    QCOMPARE(w.findChild<QGroupBox *>(QStringLiteral("gbTiming"))->title(), QStringLiteral("Временны́е параметры"));

    // Shown, the window keeps its size and lays "OK" out at the right end.
    TLSSettings s = StoredRecord();
    w.Master = Master(nullptr);
    // This record is only shown and then cancelled, so nothing of it is read back.
    RunWindow(w, s, [](TfmSettings &f) {
        QCOMPARE(f.size(), QSize(720, 480));
        QCOMPARE(f.ui->TabControl1->tabBar()->tabRect(1).height(), 49);
        QVERIFY(f.ui->btOk->geometry().left() > f.ui->btCancel->geometry().right());
        QVERIFY(f.ui->btOk->geometry().right() > f.ui->pnlBottom->width() - 20);
        // The data path shows with the platform's native separators.
        QCOMPARE(f.ui->lPath->text(), QDir::toNativeSeparators(kDataPath));
        QCOMPARE(f.ui->Label10->toolTip(), kHelpUrl);
        f.ui->btCancel->click();
    });
}

void TestSettingsFm::controls_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    // Each row gives a label's object name and text, the spin box it labels, and that box's range.
    // The "[pro]" rows are the flux fields, hidden until pro mode.
    QTest::newRow("near") << "Label6" << "Ближняя граница, см" << "eMinSensorValue" << 0 << 12000;
    QTest::newRow("far") << "Label7" << "Дальняя граница, см" << "eMaxSensorValue" << 0 << 12000;
    QTest::newRow("flux min") << "lMinFluxValue" << "[pro] Fмин" << "eMinFluxValue" << 0 << 2000;
    QTest::newRow("flux max") << "lMaxFluxValue" << "[pro] Fмакс" << "eMaxFluxValue" << 0 << 20000;
    QTest::newRow("count") << "Label9" << "Кол-во" << "eReflectorCount" << 2 << 100;
    QTest::newRow("port") << "Label2" << "Порт" << "eIpPort" << 1 << 65535;
    QTest::newRow("time") << "Label3" << "Макс. время замера (скатки), с" << "eMaxWaitTime" << 0 << 6000;
    QTest::newRow("samples") << "Label4" << "Кол-во выборок на рефлектор" << "eMinSamplesPerReflector" << 0 << 2000;
    QTest::newRow("gap") << "Label5" << "Минимум выборок между рефл." << "eMinSamplesPerReflectorGap" << 0 << 1000;
}

void TestSettingsFm::controls()
{
    QFETCH(QString, label);
    QFETCH(QString, text);
    QFETCH(QString, field);
    QFETCH(int, min);
    QFETCH(int, max);
    TfmSettings w;
    QCOMPARE(w.findChild<QLabel *>(label)->text(), text);
    auto *spin = w.findChild<QSpinBox *>(field);
    QVERIFY(spin);
    QCOMPARE(spin->minimum(), min);
    QCOMPARE(spin->maximum(), max);
    // The IP address label, which labels a line edit rather than a spin box, is checked in every
    // row.
    QCOMPARE(w.findChild<QLabel *>(QStringLiteral("Label1"))->text(), QStringLiteral("IP адрес"));
}

void TestSettingsFm::filledFromRecord_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("shown");
    QTest::newRow("samples") << "eMinSamplesPerReflector" << 3;
    // The box shows whole seconds: 45000 ms appears as 45.
    QTest::newRow("time in seconds") << "eMaxWaitTime" << 45;
    QTest::newRow("gap") << "eMinSamplesPerReflectorGap" << 250;
    QTest::newRow("port") << "eIpPort" << 8080;
    QTest::newRow("near") << "eMinSensorValue" << 7;
    QTest::newRow("far") << "eMaxSensorValue" << 80;
    QTest::newRow("flux min") << "eMinFluxValue" << 1200;
    QTest::newRow("flux max") << "eMaxFluxValue" << 9500;
    QTest::newRow("count") << "eReflectorCount" << 5;
}

void TestSettingsFm::filledFromRecord()
{
    QFETCH(QString, field);
    QFETCH(int, shown);
    TLSSettings s = StoredRecord();
    TfmSettings w;
    RunWindow(w, s, [&](TfmSettings &f) {
        QCOMPARE(f.findChild<QSpinBox *>(field)->value(), shown);
        QCOMPARE(f.ui->eIpHost->text(), QStringLiteral("10.1.2.3"));
        QVERIFY(f.ui->chkVibro->isChecked());
        QVERIFY(!f.ui->chkSound->isChecked());
        f.ui->btCancel->click();
    });
}

void TestSettingsFm::readBack_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("stored");
    // The wait time is entered in seconds and stored in milliseconds, so 90 comes back as 90000.
    // The flux rows show that controls hidden outside pro mode are still read back.
    QTest::newRow("samples") << "eMinSamplesPerReflector" << 17 << "MinSamplesPerReflector" << 17;
    QTest::newRow("time") << "eMaxWaitTime" << 90 << "MaxWaitTimeMs" << 90000;
    QTest::newRow("gap") << "eMinSamplesPerReflectorGap" << 999 << "MinSamplesPerReflectorGap" << 999;
    QTest::newRow("port") << "eIpPort" << 65535 << "IpPort" << 65535;
    QTest::newRow("near") << "eMinSensorValue" << 0 << "MinSensorValue" << 0;
    QTest::newRow("far") << "eMaxSensorValue" << 12000 << "MaxSensorValue" << 12000;
    QTest::newRow("flux min, hidden") << "eMinFluxValue" << 2000 << "MinFluxValue" << 2000;
    QTest::newRow("flux max, hidden") << "eMaxFluxValue" << 20000 << "MaxFluxValue" << 20000;
    QTest::newRow("count") << "eReflectorCount" << 3 << "ReflectorCount" << 3;
}

void TestSettingsFm::readBack()
{
    QFETCH(QString, control);
    QFETCH(int, value);
    QFETCH(QString, field);
    QFETCH(int, stored);
    TLSSettings s = StoredRecord();
    TfmSettings w;
    const bool ok = RunWindow(w, s, [&](TfmSettings &f) {
        f.findChild<QSpinBox *>(control)->setValue(value);
        f.ui->btOk->click();
    });
    QVERIFY(ok);
    // IntField reads the named field out of the record after OK.
    QCOMPARE(IntField(s, field), stored);
}

void TestSettingsFm::switches_data()
{
    QTest::addColumn<bool>("sound");
    QTest::addColumn<bool>("vibro");
    QTest::newRow("sound on") << true << false;
    QTest::newRow("both on") << true << true;
    QTest::newRow("both off") << false << false;
}

void TestSettingsFm::switches()
{
    QFETCH(bool, sound);
    QFETCH(bool, vibro);
    TLSSettings s = StoredRecord();
    // Each switch starts opposite to the target, so a click is always needed and its effect shows
    // in the record.
    s.UseSound = !sound;
    s.UseVibro = !vibro;
    TfmSettings w;
    RunWindow(w, s, [&](TfmSettings &f) {
        if (f.ui->chkSound->isChecked() != sound)
            f.ui->chkSound->click();
        if (f.ui->chkVibro->isChecked() != vibro)
            f.ui->chkVibro->click();
        f.ui->btOk->click();
    });
    QCOMPARE(s.UseSound, sound);
    QCOMPARE(s.UseVibro, vibro);
}

void TestSettingsFm::waitTime_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("after");
    // Columns: stored ms, whether OK is pressed, seconds shown, ms afterwards. Showing truncates
    // to whole seconds (30500 → 30, 999 → 0) and OK stores seconds × 1000, so 30500 comes back as
    // 30000 while Отмена keeps 30500.
    QTest::newRow("30500, OK") << 30500 << true << 30 << 30000;
    QTest::newRow("30500, Отмена") << 30500 << false << 30 << 30500;
    QTest::newRow("30999 truncated") << 30999 << true << 30 << 30000;
    QTest::newRow("999 truncated to 0") << 999 << true << 0 << 0;
    // 7000000 ms is 7000 s, above the box's maximum of 6000, so the box shows 6000 and OK stores
    // 6000000.
    QTest::newRow("above the range") << 7000000 << true << 6000 << 6000000;
}

void TestSettingsFm::waitTime()
{
    QFETCH(int, stored);
    QFETCH(bool, ok);
    QFETCH(int, shown);
    QFETCH(int, after);
    TLSSettings s = StoredRecord();
    s.MaxWaitTimeMs = stored;
    TfmSettings w;
    const bool result = RunWindow(w, s, [&](TfmSettings &f) {
        QCOMPARE(f.ui->eMaxWaitTime->value(), shown);
        (ok ? f.ui->btOk : f.ui->btCancel)->click();
    });
    QCOMPARE(result, ok);
    QCOMPARE(s.MaxWaitTimeMs, after);
}

void TestSettingsFm::closedWithoutOk_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Отмена") << "cancel";
    QTest::newRow("close box") << "close";
    QTest::newRow("Escape") << "escape";
}

void TestSettingsFm::closedWithoutOk()
{
    QFETCH(QString, how);
    TLSSettings s = StoredRecord();
    const QStringList before = Dump(s);
    TfmSettings w;
    const bool result = RunWindow(w, s, [&](TfmSettings &f) {
        // Every kind of control is changed before closing, so a copy into the record on any close
        // other than OK would show up in the dump.
        for (QSpinBox *spin : f.findChildren<QSpinBox *>())
            spin->setValue(spin->minimum() + 1);
        f.ui->eReflectorCount->setValue(8);
        for (int r = 0; r < f.ui->sgReflectors->rowCount(); ++r)
            SetLength(f, r, QStringLiteral("1.5"));
        f.ui->eIpHost->setText(QStringLiteral("1.1.1.1"));
        f.ui->chkSound->click();
        f.ui->chkVibro->click();
        if (how == QLatin1String("cancel"))
            f.ui->btCancel->click();
        else if (how == QLatin1String("close"))
            f.close();
        else
            QTest::keyClick(&f, Qt::Key_Escape);
        // Each way of closing must have hidden the window before control returns to the test.
        QVERIFY(!f.isVisible());
    });
    QVERIFY(!result);
    QCOMPARE(Dump(s), before);
}

void TestSettingsFm::hiddenPageRoundTrip_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<int>("waitMs");
    QTest::addColumn<int>("samples");
    QTest::addColumn<int>("gap");
    QTest::addColumn<int>("portAfter");
    QTest::addColumn<int>("samplesAfter");
    QTest::addColumn<int>("gapAfter");
    // Values for fields on the hidden main page, and what OK leaves in them. Values outside a
    // box's range come back clamped: port 0 becomes 1, 2500 samples become 2000, a gap of 1200
    // becomes 1000. Host and wait time come back as given.
    QTest::newRow("defaults") << "192.168.0.180" << 9750 << 30000 << 1 << 300 << 9750 << 1 << 300;
    QTest::newRow("own values") << "10.0.0.7" << 8080 << 45000 << 7 << 250 << 8080 << 7 << 250;
    QTest::newRow("range ends") << "" << 1 << 0 << 0 << 1000 << 1 << 0 << 1000;
    QTest::newRow("outside the ranges") << "h" << 0 << 60000 << 2500 << 1200 << 1 << 2000 << 1000;
}

void TestSettingsFm::hiddenPageRoundTrip()
{
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(int, waitMs);
    QFETCH(int, samples);
    QFETCH(int, gap);
    QFETCH(int, portAfter);
    QFETCH(int, samplesAfter);
    QFETCH(int, gapAfter);
    TLSSettings s = StoredRecord();
    s.IpHost = host;
    s.IpPort = port;
    s.MaxWaitTimeMs = waitMs;
    s.MinSamplesPerReflector = samples;
    s.MinSamplesPerReflectorGap = gap;
    TfmSettings w;
    const bool ok = RunWindow(w, s, [](TfmSettings &f) {
        // The main tab is hidden, yet its controls still carry their values through OK.
        QVERIFY(!f.ui->TabControl1->isTabVisible(f.ui->TabControl1->indexOf(f.ui->tbMain)));
        f.ui->btOk->click();
    });
    QVERIFY(ok);
    QCOMPARE(s.IpHost, host);
    QCOMPARE(s.IpPort, portAfter);
    QCOMPARE(s.MaxWaitTimeMs, waitMs);
    QCOMPARE(s.MinSamplesPerReflector, samplesAfter);
    QCOMPARE(s.MinSamplesPerReflectorGap, gapAfter);
}

void TestSettingsFm::proMode_data()
{
    QTest::addColumn<int>("near");
    QTest::addColumn<int>("far");
    QTest::addColumn<bool>("shown");
    // Presses on the near and far labels count together: 10 or more in total show the flux fields
    // (6 + 4, 12 + 3), and 9 (5 + 4) does not.
    QTest::newRow("6 + 4") << 6 << 4 << true;
    QTest::newRow("10 on the near label") << 10 << 0 << true;
    QTest::newRow("10 on the far label") << 0 << 10 << true;
    QTest::newRow("12 + 3") << 12 << 3 << true;
    QTest::newRow("5 + 4") << 5 << 4 << false;
    QTest::newRow("none") << 0 << 0 << false;
}

void TestSettingsFm::proMode()
{
    QFETCH(int, near);
    QFETCH(int, far);
    QFETCH(bool, shown);
    TLSSettings s = StoredRecord();
    TfmSettings w;
    RunWindow(w, s, [&](TfmSettings &f) {
        QVERIFY(!f.ui->eMinFluxValue->isVisible());
        PressLabel(f.ui->Label6, near);
        PressLabel(f.ui->Label7, far);
        // ProClickCounter sums the presses on both labels.
        QCOMPARE(f.ProClickCounter(), near + far);
        for (QWidget *widget : {static_cast<QWidget *>(f.ui->eMinFluxValue), static_cast<QWidget *>(f.ui->lMinFluxValue),
                                static_cast<QWidget *>(f.ui->eMaxFluxValue), static_cast<QWidget *>(f.ui->lMaxFluxValue)})
            QCOMPARE(widget->isVisible(), shown);
        f.ui->btOk->click();
    });
    // Pro mode shows the fields; it changes nothing of the record.
    QCOMPARE(s.MinFluxValue, 1200);
    QCOMPARE(s.MaxFluxValue, 9500);
}

// Pro mode belongs to one window: a new window starts with the counter at 0 and the flux fields
// hidden, and nine presses still fall short of the ten needed.
void TestSettingsFm::proModeNotKept()
{
    TLSSettings s = StoredRecord();
    {
        TfmSettings first;
        RunWindow(first, s, [](TfmSettings &f) {
            PressLabel(f.ui->Label6, 10);
            QVERIFY(f.ui->eMaxFluxValue->isVisible());
            f.ui->btOk->click();
        });
    }
    TfmSettings second;
    QVERIFY(!second.ProMode());
    QCOMPARE(second.ProClickCounter(), 0);
    RunWindow(second, s, [](TfmSettings &f) {
        QVERIFY(!f.ui->eMinFluxValue->isVisible());
        QVERIFY(!f.ui->lMaxFluxValue->isVisible());
        PressLabel(f.ui->Label7, 9);
        QVERIFY(!f.ui->eMaxFluxValue->isVisible());
        f.ui->btCancel->click();
    });
}

void TestSettingsFm::proModeQuickTaps()
{
    // Quick pairs of presses: each second press comes as a double click.
    TLSSettings s = StoredRecord();
    TfmSettings w;
    RunWindow(w, s, [&](TfmSettings &f) {
        // Five passes over the labels, each of which must count as two presses, give 10; the press
        // delivered as part of a double click must count too.
        for (QLabel *label : {f.ui->Label6, f.ui->Label7, f.ui->Label6, f.ui->Label7, f.ui->Label6}) {
            QTest::mouseClick(label, Qt::LeftButton);
            QTest::mouseDClick(label, Qt::LeftButton);
            QTest::mouseRelease(label, Qt::LeftButton);
        }
        QCOMPARE(f.ProClickCounter(), 10);
        QVERIFY(f.ui->eMinFluxValue->isVisible());
        f.ui->btCancel->click();
    });
}

void TestSettingsFm::reflectorRows_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("names");
    // A count of n gives n − 1 rows, one per gap between reflectors, named "i-(i+1)": a count of 5
    // gives "1-2" to "4-5".
    QTest::newRow("2") << 2 << QStringList{"1-2"};
    QTest::newRow("5") << 5 << QStringList{"1-2", "2-3", "3-4", "4-5"};
    QStringList hundred;
    for (int i = 1; i < 100; ++i)
        hundred.append(QStringLiteral("%1-%2").arg(i).arg(i + 1));
    QTest::newRow("100") << 100 << hundred;
}

void TestSettingsFm::reflectorRows()
{
    QFETCH(int, count);
    QFETCH(QStringList, names);
    TLSSettings s = StoredRecord();
    s.ReflectorCount = count;
    TfmSettings w;
    RunWindow(w, s, [&](TfmSettings &f) {
        QCOMPARE(Column(f.ui->sgReflectors, 0), names);
        const QTableWidgetItem *name = f.ui->sgReflectors->item(0, 0);
        // Name cells are neither editable nor enabled; only the length cells take edits.
        QVERIFY(!(name->flags() & Qt::ItemIsEditable));
        QVERIFY(!(name->flags() & Qt::ItemIsEnabled));
        QVERIFY(f.ui->sgReflectors->item(0, 1)->flags() & Qt::ItemIsEditable);
        f.ui->btCancel->click();
    });
}

void TestSettingsFm::lengthFormat_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("lengths");
    // The same stored lengths are shown with the locale's decimal separator and at least two
    // decimals.
    QTest::newRow("ru") << "ru_RU" << QStringList{"4,50", "6,25", "10,00", "3,75"};
    QTest::newRow("en") << "en_US" << QStringList{"4.50", "6.25", "10.00", "3.75"};
}

void TestSettingsFm::lengthFormat()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, lengths);
    TLocaleGuard guard(locale);
    TLSSettings s = StoredRecord();
    TfmSettings w;
    RunWindow(w, s, [&](TfmSettings &f) {
        QCOMPARE(Column(f.ui->sgReflectors, 1), lengths);
        f.ui->btCancel->click();
    });
    // Two decimals at least, three where the length has them, as the files
    // keep lengths.
    const auto text = [&locale](const char *APoint) {
        QString t = QString::fromLatin1(APoint);
        return locale == QLatin1String("ru_RU") ? t.replace(QLatin1Char('.'), QLatin1Char(',')) : t;
    };
    // No group separator is put in, even for the ru locale: 1234.567 keeps its digits together.
    QCOMPARE(TfmSettings::FormatLength(1234.567), text("1234.567"));
    QCOMPARE(TfmSettings::FormatLength(5.0), text("5.00"));
    QCOMPARE(TfmSettings::FormatLength(5.125), text("5.125"));
    QCOMPARE(TfmSettings::FormatLength(5.1), text("5.10"));
    // Beyond three decimals a length is rounded to three: 5.12345 shows as 5.123, and 0.0005
    // rounds up to 0.001.
    QCOMPARE(TfmSettings::FormatLength(5.12345), text("5.123"));
    QCOMPARE(TfmSettings::FormatLength(0.0005), text("0.001"));
}

// Counts are set one after another; typed lengths are (row, text) pairs
// typed before the first count change.
void TestSettingsFm::countChange_data()
{
    QTest::addColumn<QList<int>>("counts");
    QTest::addColumn<TTexts>("typed");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QList<double>>("stored");

    // Rows beyond the stored count show the default length, not what the
    // caller's record holds beyond its count (9.0 here).
    QTest::newRow("5 to 7 adds 5-6 and 6-7") << QList<int>{7} << TTexts{}
                                             << QStringList{"4.50", "6.25", "10.00", "3.75", "5.00", "5.00"}
                                             << QList<double>{4.5, 6.25, 10.0, 3.75, 5.0, 5.0, 9.0};
    QTest::newRow("typed lengths stay") << QList<int>{7} << TTexts{{0, "7.5"}, {3, "2.25"}}
                                        << QStringList{"7.5", "6.25", "10.00", "2.25", "5.00", "5.00"}
                                        << QList<double>{7.5, 6.25, 10.0, 2.25, 5.0, 5.0, 9.0};
    // Shrinking to 3 keeps rows 0 and 1, so the typed 8 for row 1 is stored. Row 3's typed 1 falls
    // outside the count, and its stored 3.75 stays.
    QTest::newRow("5 to 3 keeps the first two") << QList<int>{3} << TTexts{{1, "8"}, {3, "1"}}
                                                << QStringList{"4.50", "8"}
                                                << QList<double>{4.5, 8.0, 10.0, 3.75, 9.0};
    // Growing back restores the typed 1.125 for row 3: the window keeps the texts of rows it
    // removed until the window closes.
    QTest::newRow("5 to 3 to 5 restores typed rows") << QList<int>{3, 5} << TTexts{{3, "1.125"}}
                                                     << QStringList{"4.50", "6.25", "10.00", "1.125"}
                                                     << QList<double>{4.5, 6.25, 10.0, 1.125, 9.0};
    // Each step adds one row at the default 5.00; a count of 8 writes entries 0 to 6, and entry 7
    // keeps its 9.0.
    QTest::newRow("step by step 5 to 8") << QList<int>{6, 7, 8} << TTexts{{2, "12"}}
                                         << QStringList{"4.50", "6.25", "12", "3.75", "5.00", "5.00", "5.00"}
                                         << QList<double>{4.5, 6.25, 12.0, 3.75, 5.0, 5.0, 5.0, 9.0};
}

void TestSettingsFm::countChange()
{
    QFETCH(QList<int>, counts);
    QFETCH(TTexts, typed);
    QFETCH(QStringList, shown);
    QFETCH(QList<double>, stored);
    // A point locale, so the shown texts match the point decimals in the data.
    TLocaleGuard guard(QStringLiteral("en_US"));
    TLSSettings s = StoredRecord();
    TfmSettings w;
    const bool ok = RunWindow(w, s, [&](TfmSettings &f) {
        for (const auto &[row, text] : typed)
            SetLength(f, row, text);
        for (int count : counts)
            f.ui->eReflectorCount->setValue(count);
        // One row fewer than the final count.
        QCOMPARE(f.ui->sgReflectors->rowCount(), counts.last() - 1);
        QStringList names;
        for (int r = 0; r < counts.last() - 1; ++r)
            names.append(QStringLiteral("%1-%2").arg(r + 1).arg(r + 2));
        QCOMPARE(Column(f.ui->sgReflectors, 0), names);
        QCOMPARE(Column(f.ui->sgReflectors, 1), shown);
        f.ui->btOk->click();
    });
    QVERIFY(ok);
    QCOMPARE(s.ReflectorCount, counts.last());
    // Entries beyond the new count are the caller's own, untouched.
    for (int i = 0; i < stored.size(); ++i)
        QCOMPARE(s.ReflectorDistances[i], stored[i]);
}

void TestSettingsFm::uneditedLengthsKept_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QList<int>>("counts");
    QTest::newRow("ru") << "ru_RU" << QList<int>{};
    QTest::newRow("en") << "en_US" << QList<int>{};
    QTest::newRow("count 5 to 3 to 5") << "ru_RU" << QList<int>{3, 5};
}

void TestSettingsFm::uneditedLengthsKept()
{
    // "OK" does not round a length the user did not edit; one edit changes
    // only its own row.
    QFETCH(QString, locale);
    QFETCH(QList<int>, counts);
    TLocaleGuard guard(locale);
    TLSSettings s = StoredRecord();
    s.ReflectorDistances[0] = 5.125;
    s.ReflectorDistances[1] = 7.12345; // more than a file keeps, e.g. typed into it by hand
    s.ReflectorDistances[2] = 10.005;
    // 7.12345 shows rounded to 7.123, yet OK stores 7.12345 back because the cell was never
    // edited.
    QStringList shown{"5.125", "7.123", "10.005", "3.75"};
    if (locale == QLatin1String("ru_RU"))
        shown.replaceInStrings(QStringLiteral("."), QStringLiteral(","));
    TfmSettings w;
    const bool ok = RunWindow(w, s, [&](TfmSettings &f) {
        QCOMPARE(Column(f.ui->sgReflectors, 1), shown);
        // Only row 3 is edited; the count changes of the third row, down to 3 and back to 5, must
        // not turn the other rows into edits.
        SetLength(f, 3, QStringLiteral("2.5"));
        for (int count : counts)
            f.ui->eReflectorCount->setValue(count);
        f.ui->btOk->click();
    });
    QVERIFY(ok);
    QCOMPARE(s.ReflectorDistances[0], 5.125);
    QCOMPARE(s.ReflectorDistances[1], 7.12345);
    QCOMPARE(s.ReflectorDistances[2], 10.005);
    QCOMPARE(s.ReflectorDistances[3], 2.5);
}

void TestSettingsFm::lengthRead_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("length");
    // Under the comma locale both comma and point are read, and the shown text "10,00" reads back
    // as 10.
    QTest::newRow("ru, comma") << "ru_RU" << "5,25" << 5.25;
    QTest::newRow("ru, point") << "ru_RU" << "5.25" << 5.25;
    QTest::newRow("ru, shown text") << "ru_RU" << "10,00" << 10.0;
    QTest::newRow("en, point") << "en_US" << "12.5" << 12.5;
    QTest::newRow("en, whole") << "en_US" << "100" << 100.0;
}

void TestSettingsFm::lengthRead()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(double, length);
    TLocaleGuard guard(locale);
    TLSSettings s = StoredRecord();
    TfmSettings w;
    const bool ok = RunWindow(w, s, [&](TfmSettings &f) {
        SetLength(f, 2, text);
        f.ui->btOk->click();
    });
    QVERIFY(ok);
    QCOMPARE(s.ReflectorDistances[2], length);
    // Row 1 was not touched and keeps 6.25.
    QCOMPARE(s.ReflectorDistances[1], 6.25);
}

void TestSettingsFm::lengthEditor()
{
    TLocaleGuard guard(QStringLiteral("ru_RU"));
    TLSSettings s = StoredRecord();
    TfmSettings w;
    const bool ok = RunWindow(w, s, [&](TfmSettings &f) {
        const QModelIndex index = f.ui->sgReflectors->model()->index(1, 1);
        f.ui->sgReflectors->setCurrentIndex(index);
        f.ui->sgReflectors->edit(index);
        // The cell editor opened by edit() is the index widget, a line edit whose text uses the
        // locale's comma.
        auto *editor = qobject_cast<QLineEdit *>(f.ui->sgReflectors->indexWidget(index));
        QVERIFY(editor);
        QCOMPARE(editor->text(), QStringLiteral("6,25"));
        editor->clear();
        // Letters and a second separator are refused as they are typed.
        QTest::keyClicks(editor, QStringLiteral("7x,5,1a"));
        // From "7x,5,1a" the "x", the second comma and the "a" are refused, leaving "7,51".
        QCOMPARE(editor->text(), QStringLiteral("7,51"));
        // "OK" takes the length still in its editor.
        f.ui->btOk->click();
    });
    QVERIFY(ok);
    QCOMPARE(s.ReflectorDistances[1], 7.51);
}

void TestSettingsFm::badLengthCell_data()
{
    QTest::addColumn<QString>("text");
    // Texts that a length cell cannot convert under a point locale.
    QTest::newRow("letters") << "abc";
    QTest::newRow("empty") << "";
    QTest::newRow("comma in a point locale") << "5,5";
    QTest::newRow("two points") << "1.2.3";
}

void TestSettingsFm::badLengthCell()
{
    QFETCH(QString, text);
    TLocaleGuard guard(QStringLiteral("en_US"));
    TLSSettings s = StoredRecord();
    const QStringList before = Dump(s);

    // Execute raises the conversion error after the window has closed.
    {
        TfmSettings w;
        QVERIFY_THROWS_EXCEPTION(EConvertError, RunWindow(w, s, [&](TfmSettings &f) {
            // A valid change to another control is made too, so the dump check shows that the
            // failed conversion leaves the whole record unchanged, not just the bad length.
            f.ui->eMinSensorValue->setValue(20);
            SetLength(f, 2, text);
            f.ui->btOk->click();
        }));
        QVERIFY(!w.isVisible());
    }
    QCOMPARE(Dump(s), before);

    // Opened from the main window, the error reaches its error display.
    TFakeDialogService dialogs;
    TErrorDisplay errors(dialogs);
    TFakeShell shell;
    // Guard returns false because the body raised, and the error goes to the fake dialog service.
    const bool done = errors.Guard([&] {
        RunShowSettings(s, Master(&shell), [&](TfmSettings &f) {
            f.ui->eMaxSensorValue->setValue(99);
            SetLength(f, 2, text);
            f.ui->btOk->click();
        });
    });
    QVERIFY(!done);
    QCOMPARE(dialogs.Dialogs.size(), 1);
    QCOMPARE(dialogs.Dialogs[0].type, TMsgDlgType::mtError);
    // The message names the row, "3-4" for row index 2.
    QVERIFY2(dialogs.Dialogs[0].message.contains(QStringLiteral("3-4")), qPrintable(dialogs.Dialogs[0].message));
    QCOMPARE(Dump(s), before);
    // No modal window is left open after the error.
    QVERIFY(!QApplication::activeModalWidget());
}

void TestSettingsFm::windowWritesNoFile()
{
    QTemporaryDir dir;
    // The ini path points into a fresh temporary folder, so neither the file nor its folder exists
    // yet.
    const QString ini = dir.filePath(QStringLiteral("Gorvik/Quorvel02.ini"));
    TLSSettings s{ini};
    TFakeShell shell;
    RunShowSettings(s, Master(&shell), [](TfmSettings &f) {
        f.ui->eReflectorCount->setValue(6);
        f.ui->btOk->click();
    });
    QCOMPARE(s.ReflectorCount, 6);
    QCOMPARE(s.IniFileName, ini);
    // OK changes the record in memory only; neither the ini file nor its folder is created.
    QVERIFY(!QFileInfo::exists(ini));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("Gorvik"))));
}

void TestSettingsFm::links()
{
    TLSSettings s = StoredRecord();
    TFakeShell shell;
    // Browse opens the data path and the help label opens the help URL through the shell, once
    // each, and the window stays open.
    RunShowSettings(s, Master(&shell), [&](TfmSettings &f) {
        f.ui->TabControl1->setCurrentWidget(f.ui->tbOther);
        f.ui->btBrowse->click();
        QCOMPARE(shell.Folders, QStringList{kDataPath});
        QTest::mouseClick(f.ui->Label10, Qt::LeftButton);
        QCOMPARE(shell.Urls, QStringList{kHelpUrl});
        QVERIFY(f.isVisible());
        f.ui->btCancel->click();
    });
    QCOMPARE(shell.Folders.size(), 1);
    QCOMPARE(shell.Urls.size(), 1);
}

void TestSettingsFm::linksWithoutShell()
{
    TLSSettings s = StoredRecord();
    // Without a shell the same two actions must leave the window open.
    RunShowSettings(s, Master(nullptr), [](TfmSettings &f) {
        f.ui->btBrowse->click();
        QTest::mouseClick(f.ui->Label10, Qt::LeftButton);
        QVERIFY(f.isVisible());
        f.ui->btCancel->click();
    });
}

void TestSettingsFm::helpPage()
{
    const QUrl url(HelpPageUrl());
    QVERIFY(url.isLocalFile());
    // The default help URL is the local file help/index.html in the running program's folder.
    QCOMPARE(url.toLocalFile(), QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("help/index.html")));

    // The build puts the page next to the program.
    QFile page(QStringLiteral(QUORVEL_HELP_PAGE));
    // QUORVEL_HELP_PAGE is a path string the build defines; on failure the check prints that path.
    QVERIFY2(page.open(QIODevice::ReadOnly), QUORVEL_HELP_PAGE);
    const QString html = QString::fromUtf8(page.readAll());
    for (const char *heading : {"Подготовка трассы", "Подключение", "Заезд", "Чтение графика"})
        QVERIFY2(html.contains(QString::fromUtf8(heading)), heading);
}

void TestSettingsFm::helpPageFound_data()
{
    QTest::addColumn<bool>("inBuildTree");
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QString>("expected");
    // Paths relative to the temporary root; when both pages exist, or neither does, the build
    // tree's help/index.html is chosen.
    const QString buildTree = QStringLiteral("bin/help/index.html");
    // QUORVEL_HELP_DIR_FROM_PROGRAM is joined into the literal, so it must expand to a string
    // literal.
    const QString installed = QStringLiteral("bin/" QUORVEL_HELP_DIR_FROM_PROGRAM "/index.html");
    QTest::newRow("build tree") << true << false << buildTree;
    QTest::newRow("installed") << false << true << installed;
    QTest::newRow("both: the build tree's") << true << true << buildTree;
    QTest::newRow("neither: the build tree's") << false << false << buildTree;
}

void TestSettingsFm::helpPageFound()
{
    QFETCH(bool, inBuildTree);
    QFETCH(bool, installed);
    QFETCH(QString, expected);
    // A program folder "bin" in a tree laid out as the installation lays it.
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QDir tree(root.path());
    const auto place = [&tree](const QString &AFile) {
        // Creates an empty file at a path under the root, with any folders it lacks.
        const QString path = QDir::cleanPath(tree.filePath(AFile));
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile page(path);
        QVERIFY(page.open(QIODevice::WriteOnly));
    };
    QVERIFY(tree.mkpath(QStringLiteral("bin")));
    if (inBuildTree)
        place(QStringLiteral("bin/help/index.html"));
    if (installed)
        place(QStringLiteral("bin/" QUORVEL_HELP_DIR_FROM_PROGRAM "/index.html"));

    // The program folder is passed in explicitly in place of the running program's folder.
    const QUrl url(HelpPageUrl(tree.filePath(QStringLiteral("bin"))));
    QVERIFY(url.isLocalFile());
    // cleanPath on both sides makes any relative part in the installed path compare equal.
    QCOMPARE(url.toLocalFile(), QDir::cleanPath(tree.filePath(expected)));
}

QTEST_MAIN(TestSettingsFm)
#include "tst_SettingsFm.moc"
