/*
 * Checks the Russian reason texts for system and file errors. OsErrorReason turns an errno value
 * into a sentence: it gives no text for zero and a generic form for numbers it has no words for.
 * FileErrorReason combines a QFileDevice error category with an errno value. These rows show that
 * a known errno wins over the category, that the category is used when errno is zero or unknown,
 * and that a fixed sentence is used when neither tells anything.
 */
#include "base/OsErrorText.h"

#include <QtTest>

#include <cerrno>

class TestOsErrorText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void osReason_data();
    void osReason();
    void unknownNumber();
    void fileReason_data();
    void fileReason();
};

void TestOsErrorText::osReason_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("reason");

    QTest::newRow("full disk") << ENOSPC << "Нет места на диске";
    QTest::newRow("quota") << EDQUOT << "Исчерпана дисковая квота";
    QTest::newRow("file size limit") << EFBIG << "Файл слишком большой";
    // EACCES and EPERM map to the same words, so a caller cannot tell them apart from the text.
    QTest::newRow("access denied") << EACCES << "Нет прав доступа";
    QTest::newRow("not permitted") << EPERM << "Нет прав доступа";
    QTest::newRow("read-only file system") << EROFS << "Диск защищён от записи";
    QTest::newRow("not found") << ENOENT << "Файл или папка не найдены";
    QTest::newRow("exists") << EEXIST << "Файл или папка уже существуют";
    QTest::newRow("a folder") << EISDIR << "Это папка, а не файл";
    QTest::newRow("not a folder") << ENOTDIR << "Часть пути — не папка";
    QTest::newRow("folder not empty") << ENOTEMPTY << "Папка не пуста";
    QTest::newRow("name too long") << ENAMETOOLONG << "Слишком длинное имя файла";
    QTest::newRow("too many files") << EMFILE << "Открыто слишком много файлов";
    QTest::newRow("input/output") << EIO << "Ошибка ввода-вывода: диск повреждён или отключён";
    QTest::newRow("no device") << ENODEV << "Устройство недоступно";
    QTest::newRow("busy") << EBUSY << "Файл занят другой программой";
    QTest::newRow("another disk") << EXDEV << "Файл нельзя перенести на другой диск в один шаг";
    // Zero means no error and gives no text.
    QTest::newRow("no error") << 0 << "";
}

void TestOsErrorText::osReason()
{
    QFETCH(int, error);
    QFETCH(QString, reason);
    QCOMPARE(OsErrorReason(error), reason);
}

// A number without words of its own still says what the system said, with
// the number to look it up by.
void TestOsErrorText::unknownNumber()
{
    // ESTALE is used here as a number that has no entry of its own.
    const QString reason = OsErrorReason(ESTALE);
    QVERIFY2(reason.startsWith(QStringLiteral("Ошибка системы: ")), qPrintable(reason));
    QVERIFY2(reason.endsWith(QStringLiteral(" (код %1)").arg(ESTALE)), qPrintable(reason));
    // The reason must be longer than the prefix and the code with nothing between them, which
    // proves the system's own message was put in the middle.
    QVERIFY2(reason.length() > QStringLiteral("Ошибка системы:  (код 116)").length(), qPrintable(reason));
}

void TestOsErrorText::fileReason_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("reason");

    // A write that stops short on a full disk: Qt has no error, errno tells.
    QTest::newRow("short write on a full disk") << int(QFileDevice::NoError) << ENOSPC << "Нет места на диске";
    // ResourceError has its own longer sentence, but ENOSPC still gives the disk-full text, so
    // errno is checked before the category.
    QTest::newRow("errno before the category") << int(QFileDevice::ResourceError) << ENOSPC << "Нет места на диске";
    QTest::newRow("open refused") << int(QFileDevice::OpenError) << EACCES << "Нет прав доступа";
    QTest::newRow("rename onto a read-only disk") << int(QFileDevice::RenameError) << EROFS << "Диск защищён от записи";
    // With errno zero, each category falls back to its own sentence about what failed.
    QTest::newRow("category alone: write") << int(QFileDevice::WriteError) << 0 << "Ошибка записи файла";
    QTest::newRow("category alone: resources") << int(QFileDevice::ResourceError) << 0
                                               << "Не хватает ресурсов системы: места на диске, памяти или открытых файлов";
    QTest::newRow("category alone: open") << int(QFileDevice::OpenError) << 0 << "Файл не открывается";
    QTest::newRow("category alone: remove") << int(QFileDevice::RemoveError) << 0 << "Файл не удаляется";
    QTest::newRow("category alone: copy") << int(QFileDevice::CopyError) << 0 << "Файл не копируется";
    // ESTALE would give the generic "Ошибка системы" form on its own; with a read error it gives
    // the category's text instead, so an unknown errno does not hide a known category.
    QTest::newRow("unknown number, known category") << int(QFileDevice::ReadError) << ESTALE << "Ошибка чтения файла";
    // Only when both the category and errno say nothing does the fixed sentence appear.
    QTest::newRow("nothing told") << int(QFileDevice::NoError) << 0 << "Система не сообщила причину";
}

void TestOsErrorText::fileReason()
{
    QFETCH(int, category);
    QFETCH(int, error);
    QFETCH(QString, reason);
    QCOMPARE(FileErrorReason(QFileDevice::FileError(category), error), reason);
}

QTEST_GUILESS_MAIN(TestOsErrorText)
#include "tst_OsErrorText.moc"
