#include "storage/SessionTexts.h"

QString SessionTexts::DeleteQuestion(const QString &AName)
{
    return QStringLiteral("Удалить \"%1\"?").arg(AName);
}

QString SessionTexts::RenumberedMessage(const QString &AFirstChoice, const QString &ATaken)
{
    return QStringLiteral("Нумератор измерений: \"%1\" уже существует.\r\nНумератор изменен\r\n"
                          "Название текущего измерения: \"%2\"")
        .arg(AFirstChoice, ATaken);
}

QString SessionTexts::NoFreeNumberMessage(const QString &ALastName, const QString &ASavedAs)
{
    return QStringLiteral("Нумератор измерений достиг наибольшего значения, и измерение \"%1\" уже существует.\r\n"
                          "Измерение сохранено под названием \"%2\"")
        .arg(ALastName, ASavedAs);
}
