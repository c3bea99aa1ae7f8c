// The session menu's export and import through the window, on recorded
// dialogs: an exported session comes back under a free name with the same
// files, and a taken name is never written over.
#include "WindowFixture.h"

#include "FileHelpers.h"
#include "SkiTestSession.h"

#include "app/SessionExchange.h"
#include "storage/SessionTexts.h"

#include <QAction>
#include <QTemporaryDir>

namespace {

const QString kSession = QStringLiteral("Тест 2026");

QAction *Item(const TfmKorvane &AWindow, const char *AName)
{
    return AWindow.findChild<QAction *>(QString::fromLatin1(AName));
}

QStringList Files(const QString &AFolder)
{
    return QDir(AFolder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

class TestSessionExchange : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void exportedSessionComesBack();
    void refusedArchiveAsksNothing();
};

void TestSessionExchange::exportedSessionComesBack()
{
    TWindowFixture f;
    f.AddSession(kSession);
    WriteSkiTestSession(f.SessionFolder(kSession));
    WriteAll(f.SessionFolder(kSession) + QStringLiteral("/session.ini"), "[Conditions]\r\nNote=снег\r\n");
    f.Create(false);
    f.SelectSession(kSession);
    QTemporaryDir out;

    Item(*f.window, "mSessExport")->trigger();
    QCOMPARE(f.dialogs.Dialogs.size(), 1);
    QCOMPARE(f.dialogs.Dialogs.last().caption, QStringLiteral("Экспорт сессии"));
    QCOMPARE(f.dialogs.Dialogs.last().text, kSession + QStringLiteral(".zip"));
    const QString zip = out.filePath(QStringLiteral("обмен")); // the suffix is added
    f.dialogs.CloseLast(mrOk, zip);
    QVERIFY(QFileInfo::exists(zip + QStringLiteral(".zip")));

    Item(*f.window, "mSessImport")->trigger();
    QVERIFY(f.dialogs.Dialogs.last().isOpen);
    f.dialogs.CloseLast(mrOk, zip + QStringLiteral(".zip"));
    // The archive's own name is taken: another one is proposed.
    QVERIFY(f.dialogs.Dialogs.last().isInput);
    QCOMPARE(f.dialogs.Dialogs.last().text, kSession + QStringLiteral("_1"));
    // The user insists on the taken name: refused, and asked again.
    f.dialogs.CloseLast(mrOk, kSession);
    QCOMPARE(f.dialogs.Dialogs.last().message, SessionTexts::SessionExists());
    f.dialogs.CloseLast(mrOk);
    QVERIFY(f.dialogs.Dialogs.last().isInput);
    QCOMPARE(f.dialogs.Dialogs.last().text, kSession + QStringLiteral("_1"));
    f.dialogs.CloseLast(mrOk, QStringLiteral("От коллеги"));

    const QString copy = f.SessionFolder(QStringLiteral("От коллеги"));
    QCOMPARE(Files(copy), Files(f.SessionFolder(kSession)));
    for (const QString &name : Files(copy))
        QCOMPARE(ReadAll(copy + QLatin1Char('/') + name), ReadAll(f.SessionFolder(kSession) + QLatin1Char('/') + name));
    // Listed and opened, with all its runs.
    QCOMPARE(f.window->Sessions().CurrentSession(), QStringLiteral("От коллеги"));
    QCOMPARE(f.window->Results().rowCount(), int(Files(copy).size()) - 1);
    QCOMPARE(Form(*f.window)->cbSession->currentText(), QStringLiteral("От коллеги"));
}

void TestSessionExchange::refusedArchiveAsksNothing()
{
    TWindowFixture f;
    f.AddSession(kSession);
    f.Create(false);
    QTemporaryDir out;
    const QString zip = out.filePath(QStringLiteral("x.zip"));
    WriteAll(zip, "not an archive");

    Item(*f.window, "mSessImport")->trigger();
    f.dialogs.CloseLast(mrOk, zip);
    QCOMPARE(f.dialogs.Dialogs.last().type, TMsgDlgType::mtError);
    QCOMPARE(f.dialogs.Dialogs.last().message,
             QStringLiteral("Архив \"%1\" не принят: это не ZIP-архив или он повреждён").arg(zip));
    QCOMPARE(f.window->Sessions().Sessions(), QStringList{kSession});
}

QTEST_MAIN(TestSessionExchange)
#include "tst_SessionExchange.moc"
