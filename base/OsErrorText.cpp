/*
 * Turns a system error number or a Qt file error category into a short reason the user can read.
 * Two tables pick the words. KnownReason covers the errno values a user can act on, and
 * CategoryReason covers Qt's categories. Each returns an untranslated text or nullptr, and the
 * public functions translate what they pick. OsErrorReason falls back to the C library's text with
 * the number. FileErrorReason tries the errno table, then the category, then that fallback, then a
 * fixed text.
 */
#include "base/OsErrorText.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstring>

namespace {

// The texts are marked for translation where they stand and translated
// where they are returned.
QString Translated(const char *AText)
{
    // The context here must match the one given to QT_TRANSLATE_NOOP in the tables, or the marked
    // texts would not be found in the translation.
    return QCoreApplication::translate("OsErrorText", AText);
}

// The words for the errors a user can act on; none for the others.
const char *KnownReason(int AErrno)
{
    switch (AErrno) {
    case ENOSPC:
        return QT_TRANSLATE_NOOP("OsErrorText", "Нет места на диске");
#ifdef EDQUOT
    case EDQUOT:
        return QT_TRANSLATE_NOOP("OsErrorText", "Исчерпана дисковая квота");
#endif
    case EFBIG:
        return QT_TRANSLATE_NOOP("OsErrorText", "Файл слишком большой");
    case EACCES:
    case EPERM:
        return QT_TRANSLATE_NOOP("OsErrorText", "Нет прав доступа");
    case EROFS:
        return QT_TRANSLATE_NOOP("OsErrorText", "Диск защищён от записи");
    case ENOENT:
        return QT_TRANSLATE_NOOP("OsErrorText", "Файл или папка не найдены");
    case EEXIST:
        return QT_TRANSLATE_NOOP("OsErrorText", "Файл или папка уже существуют");
    case EISDIR:
        return QT_TRANSLATE_NOOP("OsErrorText", "Это папка, а не файл");
    case ENOTDIR:
        return QT_TRANSLATE_NOOP("OsErrorText", "Часть пути — не папка");
    case ENOTEMPTY:
        return QT_TRANSLATE_NOOP("OsErrorText", "Папка не пуста");
    case ENAMETOOLONG:
        return QT_TRANSLATE_NOOP("OsErrorText", "Слишком длинное имя файла");
#ifdef ELOOP
    case ELOOP:
        return QT_TRANSLATE_NOOP("OsErrorText", "Ссылки в пути ведут по кругу");
#endif
    case EMFILE:
    case ENFILE:
        return QT_TRANSLATE_NOOP("OsErrorText", "Открыто слишком много файлов");
    case ENOMEM:
        return QT_TRANSLATE_NOOP("OsErrorText", "Не хватает памяти");
    case EIO:
        return QT_TRANSLATE_NOOP("OsErrorText", "Ошибка ввода-вывода: диск повреждён или отключён");
    case ENODEV:
    case ENXIO:
        return QT_TRANSLATE_NOOP("OsErrorText", "Устройство недоступно");
    case EBUSY:
#ifdef ETXTBSY
    case ETXTBSY:
#endif
        return QT_TRANSLATE_NOOP("OsErrorText", "Файл занят другой программой");
    case EXDEV:
        return QT_TRANSLATE_NOOP("OsErrorText", "Файл нельзя перенести на другой диск в один шаг");
    case EINVAL:
        return QT_TRANSLATE_NOOP("OsErrorText", "Недопустимое имя или действие");
    default:
        return nullptr;
    }
}

const char *CategoryReason(QFileDevice::FileError AError)
{
    switch (AError) {
    case QFileDevice::NoError:
        // A file without a Qt category gives nullptr here, so FileErrorReason goes on to the errno
        // fallback or the fixed text.
        break;
    case QFileDevice::ReadError:
        return QT_TRANSLATE_NOOP("OsErrorText", "Ошибка чтения файла");
    case QFileDevice::WriteError:
        return QT_TRANSLATE_NOOP("OsErrorText", "Ошибка записи файла");
    case QFileDevice::FatalError:
        return QT_TRANSLATE_NOOP("OsErrorText", "Неустранимая ошибка файла");
    case QFileDevice::ResourceError:
        return QT_TRANSLATE_NOOP("OsErrorText", "Не хватает ресурсов системы: места на диске, памяти или открытых файлов");
    case QFileDevice::OpenError:
        return QT_TRANSLATE_NOOP("OsErrorText", "Файл не открывается");
    case QFileDevice::AbortError:
        return QT_TRANSLATE_NOOP("OsErrorText", "Действие прервано");
    case QFileDevice::TimeOutError:
        return QT_TRANSLATE_NOOP("OsErrorText", "Истекло время ожидания");
    case QFileDevice::UnspecifiedError:
        return QT_TRANSLATE_NOOP("OsErrorText", "Ошибка файловой системы");
    case QFileDevice::RemoveError:
        return QT_TRANSLATE_NOOP("OsErrorText", "Файл не удаляется");
    case QFileDevice::RenameError:
        return QT_TRANSLATE_NOOP("OsErrorText", "Файл не переименовывается");
    case QFileDevice::PositionError:
        return QT_TRANSLATE_NOOP("OsErrorText", "Ошибка перехода к месту в файле");
    case QFileDevice::ResizeError:
        return QT_TRANSLATE_NOOP("OsErrorText", "Размер файла не меняется");
    case QFileDevice::PermissionsError:
        return QT_TRANSLATE_NOOP("OsErrorText", "Права доступа к файлу не меняются");
    case QFileDevice::CopyError:
        return QT_TRANSLATE_NOOP("OsErrorText", "Файл не копируется");
    }
    return nullptr;
}

} // namespace

QString OsErrorReason(int AErrno)
{
    // Zero means no error was recorded, so there is nothing to explain.
    if (AErrno == 0)
        return QString();
    if (const char *known = KnownReason(AErrno))
        return Translated(known);
    // A code without words of its own still tells the user something: the C library's text
    // followed by the number itself.
    return QCoreApplication::translate("OsErrorText", "Ошибка системы: %1 (код %2)")
        .arg(QString::fromLocal8Bit(std::strerror(AErrno)))
        .arg(AErrno);
}

QString FileErrorReason(QFileDevice::FileError AError, int AErrno)
{
    // The errno comes first because it is more specific than Qt's category. WriteError with ENOSPC
    // gives "Нет места на диске", not "Ошибка записи файла". An errno of 0 matches no case and
    // passes on.
    if (const char *known = KnownReason(AErrno))
        return Translated(known);
    if (const char *category = CategoryReason(AError))
        return Translated(category);
    // This is reached only with no known errno and no category. A nonzero but unknown errno then
    // gets the system's text. A nonzero unknown errno that has a category gets the category's
    // words instead.
    if (AErrno != 0)
        return OsErrorReason(AErrno);
    return QCoreApplication::translate("OsErrorText", "Система не сообщила причину");
}
