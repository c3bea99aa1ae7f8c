#include "base/OsErrorText.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstring>

namespace {

QString Tr(const char *AText)
{
    return QCoreApplication::translate("OsErrorText", AText);
}

// The words for the errors a user can act on; empty for the others.
QString KnownReason(int AErrno)
{
    switch (AErrno) {
    case ENOSPC:
        return Tr("Нет места на диске");
#ifdef EDQUOT
    case EDQUOT:
        return Tr("Исчерпана дисковая квота");
#endif
    case EFBIG:
        return Tr("Файл слишком большой");
    case EACCES:
    case EPERM:
        return Tr("Нет прав доступа");
    case EROFS:
        return Tr("Диск защищён от записи");
    case ENOENT:
        return Tr("Файл или папка не найдены");
    case EEXIST:
        return Tr("Файл или папка уже существуют");
    case EISDIR:
        return Tr("Это папка, а не файл");
    case ENOTDIR:
        return Tr("Часть пути — не папка");
    case ENOTEMPTY:
        return Tr("Папка не пуста");
    case ENAMETOOLONG:
        return Tr("Слишком длинное имя файла");
#ifdef ELOOP
    case ELOOP:
        return Tr("Ссылки в пути ведут по кругу");
#endif
    case EMFILE:
    case ENFILE:
        return Tr("Открыто слишком много файлов");
    case ENOMEM:
        return Tr("Не хватает памяти");
    case EIO:
        return Tr("Ошибка ввода-вывода: диск повреждён или отключён");
    case ENODEV:
    case ENXIO:
        return Tr("Устройство недоступно");
    case EBUSY:
#ifdef ETXTBSY
    case ETXTBSY:
#endif
        return Tr("Файл занят другой программой");
    case EXDEV:
        return Tr("Файл нельзя перенести на другой диск в один шаг");
    case EINVAL:
        return Tr("Недопустимое имя или действие");
    default:
        return QString();
    }
}

QString CategoryReason(QFileDevice::FileError AError)
{
    switch (AError) {
    case QFileDevice::NoError:
        break;
    case QFileDevice::ReadError:
        return Tr("Ошибка чтения файла");
    case QFileDevice::WriteError:
        return Tr("Ошибка записи файла");
    case QFileDevice::FatalError:
        return Tr("Неустранимая ошибка файла");
    case QFileDevice::ResourceError:
        return Tr("Не хватает ресурсов системы: места на диске, памяти или открытых файлов");
    case QFileDevice::OpenError:
        return Tr("Файл не открывается");
    case QFileDevice::AbortError:
        return Tr("Действие прервано");
    case QFileDevice::TimeOutError:
        return Tr("Истекло время ожидания");
    case QFileDevice::UnspecifiedError:
        return Tr("Ошибка файловой системы");
    case QFileDevice::RemoveError:
        return Tr("Файл не удаляется");
    case QFileDevice::RenameError:
        return Tr("Файл не переименовывается");
    case QFileDevice::PositionError:
        return Tr("Ошибка перехода к месту в файле");
    case QFileDevice::ResizeError:
        return Tr("Размер файла не меняется");
    case QFileDevice::PermissionsError:
        return Tr("Права доступа к файлу не меняются");
    case QFileDevice::CopyError:
        return Tr("Файл не копируется");
    }
    return QString();
}

} // namespace

QString OsErrorReason(int AErrno)
{
    if (AErrno == 0)
        return QString();
    const QString known = KnownReason(AErrno);
    if (!known.isEmpty())
        return known;
    return Tr("Ошибка системы: %1 (код %2)").arg(QString::fromLocal8Bit(std::strerror(AErrno))).arg(AErrno);
}

QString FileErrorReason(QFileDevice::FileError AError, int AErrno)
{
    const QString known = KnownReason(AErrno);
    if (!known.isEmpty())
        return known;
    const QString category = CategoryReason(AError);
    if (!category.isEmpty())
        return category;
    if (AErrno != 0)
        return OsErrorReason(AErrno);
    return Tr("Система не сообщила причину");
}
