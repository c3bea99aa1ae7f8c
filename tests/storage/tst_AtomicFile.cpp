#include "FileSizeLimit.h"

#include "base/AppError.h"
#include "storage/AtomicFile.h"

#include <QtTest>

#include <unistd.h>

class TestAtomicFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fullDiskSaysWhy_data();
    void fullDiskSaysWhy();
    void readOnlyFolderSaysWhy();
};

void TestAtomicFile::fullDiskSaysWhy_data()
{
    QTest::addColumn<qsizetype>("size");

    // The disk fills in the middle of the data: the write stops short, and
    // Qt's file then has no error text of its own ("Unknown error").
    QTest::newRow("stops short") << qsizetype(1000);
    // The disk is full before the first byte.
    QTest::newRow("nothing written") << qsizetype(0);
}

// The message names the file and says in words why it could not be written,
// and the old content stays.
void TestAtomicFile::fullDiskSaysWhy()
{
    QFETCH(qsizetype, size);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString name = dir.filePath(QStringLiteral("data.csv"));
    WriteFileAtomically(name, QByteArray("old"));

    QString message;
    {
        TFileSizeLimit full(size == 0 ? 0 : 64);
        QVERIFY(full.Active());
        try {
            WriteFileAtomically(name, QByteArray(size == 0 ? 100 : size, 'x'));
        } catch (const EFileError &e) {
            message = e.Message();
        }
    }
    // Under the lowered file-size limit the system says EFBIG; on a real
    // full disk ENOSPC, which reads "нет места на диске".
    QCOMPARE(message, QStringLiteral("Не удалось записать файл \"%1\": файл слишком большой")
                          .arg(QDir::toNativeSeparators(name)));
    QFile f(name);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("old"));
}

void TestAtomicFile::readOnlyFolderSaysWhy()
{
    if (geteuid() == 0)
        QSKIP("root writes into a read-only folder");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const QString name = dir.filePath(QStringLiteral("data.csv"));
    QString message;
    try {
        WriteFileAtomically(name, QByteArray("new"));
    } catch (const EFileError &e) {
        message = e.Message();
    }
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(message, QStringLiteral("Не удалось записать файл \"%1\": нет прав доступа")
                          .arg(QDir::toNativeSeparators(name)));
}

QTEST_GUILESS_MAIN(TestAtomicFile)
#include "tst_AtomicFile.moc"
