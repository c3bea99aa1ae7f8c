#include "storage/SessionTexts.h"

#include <QCoreApplication>

QString SessionTexts::DeleteQuestion(const QString &AName)
{
    return QCoreApplication::translate("SessionTexts", "Удалить \"%1\"?").arg(AName);
}

QString SessionTexts::RenumberedMessage(const QString &AFirstChoice, const QString &ATaken)
{
    return QCoreApplication::translate("SessionTexts", "Нумератор измерений: \"%1\" уже существует.\r\nНумератор изменен\r\n"
                          "Название текущего измерения: \"%2\"")
        .arg(AFirstChoice, ATaken);
}

QString SessionTexts::NoFreeNumberMessage(const QString &ALastName, const QString &ASavedAs)
{
    return QCoreApplication::translate("SessionTexts", "Нумератор измерений достиг наибольшего значения, и измерение \"%1\" уже существует.\r\n"
                          "Измерение сохранено под названием \"%2\"")
        .arg(ALastName, ASavedAs);
}
