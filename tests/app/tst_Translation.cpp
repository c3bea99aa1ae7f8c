// The interface speaks English under the English translation built into the
// program, and Russian, its source language, otherwise; the files the
// program stores are the same in either language.
#include "WindowFixture.h"

#include "base/OsErrorText.h"
#include "base/UiLanguage.h"
#include "dialogs/SettingsFm.h"
#include "storage/LSResult.h"
#include "storage/LSUtils.h"
#include "ui_SettingsFm.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cerrno>

namespace {

// Saves one fixed run in AFolder under AName and returns the file's bytes, empty when it cannot be
// read back, so two saves can be compared byte for byte.
QByteArray SavedRun(const QString &AFolder, const QString &AName)
{
    TLSResult r;
    r.Descr = QStringLiteral("Мазь А_01");
    r.Color = 0xFF1E90FF;
    r.ReflectorCount = 3;
    r.ReflectorDistances[0] = 5.25;
    r.ReflectorDistances[1] = 4.75;
    r.ReflectorTimesMs[0] = 1523;
    r.ReflectorTimesMs[1] = 1487;
    const QString file = AFolder + QLatin1Char('/') + AName;
    r.SaveToFile(file);
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestTranslation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void englishWindow();
    void cLocaleKeepsRussian();
    void storedFilesIgnoreLanguage();
    void languageSetting_data();
    void languageSetting();
    void languageChosenInSettingsWindow();
};

void TestTranslation::cleanup()
{
    // Each test ends by switching back to Russian, so the next one starts from the source language
    // whatever it installed.
    QVERIFY(InstallUiTranslators(QStringLiteral("ru")));
}

void TestTranslation::englishWindow()
{
    QVERIFY(InstallUiTranslators(QStringLiteral("en")));
    TWindowFixture f;
    f.Create();
    TfmKorvane &w = *f.window;
    QCOMPARE(Form(w)->btStart->text(), QStringLiteral("Start"));
    QCOMPARE(Form(w)->btStop->text(), QStringLiteral("Stop"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Glide tester \"Gorvik\""));
    QCOMPARE(Form(w)->Button1->accessibleName(), QStringLiteral("Smoothing on/off"));

    TfmSettings settings;
    QCOMPARE(settings.windowTitle(), QStringLiteral("Settings"));
    QCOMPARE(settings.ui->btCancel->text(), QStringLiteral("Cancel"));
    QCOMPARE(settings.ui->chkSound->text(), QStringLiteral("Sound when passing a reflector"));
    // Texts made in code, and the help page in English.
    QCOMPARE(OsErrorReason(ENOSPC), QStringLiteral("No space left on disk"));
    QVERIFY(HelpPageUrl(QStringLiteral("/nowhere")).endsWith(QStringLiteral("/help/index.en.html")));
}

void TestTranslation::cLocaleKeepsRussian()
{
    // English goes in first so that the switch back to Russian is something the test can see.
    QVERIFY(InstallUiTranslators(QStringLiteral("en")));
    // Back to what a C locale gives, with no language chosen.
    QVERIFY(InstallUiTranslators(UiLanguage(QLocale::c(), QString())));
    TWindowFixture f;
    f.Create();
    QCOMPARE(Form(*f.window)->btStart->text(), QStringLiteral("Старт"));
    QCOMPARE(OsErrorReason(ENOSPC), QStringLiteral("Нет места на диске"));
    QVERIFY(HelpPageUrl(QStringLiteral("/nowhere")).endsWith(QStringLiteral("/help/index.html")));
}

void TestTranslation::storedFilesIgnoreLanguage()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(InstallUiTranslators(QStringLiteral("ru")));
    const QByteArray russian = SavedRun(dir.path(), QStringLiteral("ru.strc"));
    QVERIFY(InstallUiTranslators(QStringLiteral("en")));
    const QByteArray english = SavedRun(dir.path(), QStringLiteral("en.strc"));
    // Checked non-empty first, so two failed reads cannot pass as equal files.
    QVERIFY(!russian.isEmpty());
    QCOMPARE(english, russian);
    // Decimals with a point, whatever the language.
    QVERIFY(english.contains("5.25"));
}

void TestTranslation::languageSetting_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("English") << "en" << QByteArray("Language=en");
    QTest::newRow("Russian") << "ru" << QByteArray("Language=ru");
    // An empty language means the system's; no Language key is written, and an empty one is read
    // back.
    QTest::newRow("system's: not written") << "" << QByteArray();
}

void TestTranslation::languageSetting()
{
    QFETCH(QString, language);
    QFETCH(QByteArray, line);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("settings.ini"));
    TLSSettings saved(file);
    saved.Language = language;
    saved.Save();
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    if (line.isEmpty())
        QVERIFY(!text.contains("Language"));
    else
        QVERIFY(text.contains(line));
    TLSSettings read(file);
    read.Load();
    QCOMPARE(read.Language, language);
}

void TestTranslation::languageChosenInSettingsWindow()
{
    TLSSettings settings{QString()};
    settings.Language = QStringLiteral("en");
    TfmSettings form;
    int shown = -1;
    // The zero-time shot runs once the event loop turns, which the test expects inside Execute
    // while the dialog is open: it records the index shown, picks the second entry and confirms.
    QTimer::singleShot(0, &form, [&form, &shown] {
        shown = form.ui->cbLanguage->currentIndex();
        form.ui->cbLanguage->setCurrentIndex(1); // Русский
        form.ui->btOk->click();
    });
    // Execute returns true on OK and writes the chosen entry back, so the shown index must have
    // been English and the setting now ru.
    QVERIFY(form.Execute(settings));
    QCOMPARE(form.ui->cbLanguage->itemText(shown), QStringLiteral("English"));
    QCOMPARE(settings.Language, QStringLiteral("ru"));
}

QTEST_MAIN(TestTranslation)
#include "tst_Translation.moc"
