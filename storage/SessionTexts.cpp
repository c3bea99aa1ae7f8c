/*
 * Returns the texts shown by the session bar, the naming of runs and the list actions, each looked
 * up through QCoreApplication::translate under the one context "SessionTexts", so a translation
 * file can replace every one of them. The three functions with arguments fill their %1 and %2
 * markers only after the lookup. Translators therefore see the markers and must keep them, and the
 * inserted names are never translated.
 */
#include "storage/SessionTexts.h"

#include <QCoreApplication>

QString SessionTexts::DeleteQuestion(const QString &AName)
{
    // The name goes into the translated text, so a translation without %1 would drop it; the
    // quotes around the name belong to the text itself.
    return QCoreApplication::translate("SessionTexts", "Удалить \"%1\"?").arg(AName);
}

QString SessionTexts::RenumberedMessage(const QString &AFirstChoice, const QString &ATaken)
{
    // The literal is split across source lines but is one string, so the translation key is the
    // joined text. The \r\n pairs break the message into lines. arg(A, B) fills %1 and %2 in a
    // single pass, so a taken name that itself contains "%2" is not replaced again.
    return QCoreApplication::translate("SessionTexts", "Нумератор измерений: \"%1\" уже существует.\r\nНумератор изменен\r\n"
                          "Название текущего измерения: \"%2\"")
        .arg(AFirstChoice, ATaken);
}

QString SessionTexts::NoFreeNumberMessage(const QString &ALastName, const QString &ASavedAs)
{
    // As above, one pass fills both markers: %1 is the last name tried and %2 is the name the run
    // was actually saved under.
    return QCoreApplication::translate("SessionTexts", "Нумератор измерений достиг наибольшего значения, и измерение \"%1\" уже существует.\r\n"
                          "Измерение сохранено под названием \"%2\"")
        .arg(ALastName, ASavedAs);
}

QString SessionTexts::SessionExists()
{
    // The text is built on every call rather than kept, so a translator installed after start
    // still applies to it.
    return QCoreApplication::translate("SessionTexts", "Сессия с таким названием уже существует");
}

QString SessionTexts::ResultExists()
{
    return QCoreApplication::translate("SessionTexts", "Измерение с таким названием уже существует");
}

QString SessionTexts::InvalidName()
{
    return QCoreApplication::translate("SessionTexts", "Недопустимые символы в названии");
}

QString SessionTexts::InvalidBaseName()
{
    return QCoreApplication::translate("SessionTexts", "Недопустимые символы в наименовании измерения");
}

QString SessionTexts::NoSession()
{
    return QCoreApplication::translate("SessionTexts", "Необходимо выбрать сессию из списка или начать новую");
}

QString SessionTexts::SessionPrompt()
{
    return QCoreApplication::translate("SessionTexts", "Наименование сессии");
}

QString SessionTexts::RenameSessionCaption()
{
    return QCoreApplication::translate("SessionTexts", "Изменить сессию");
}

QString SessionTexts::CopySessionCaption()
{
    return QCoreApplication::translate("SessionTexts", "Копия сессии");
}

QString SessionTexts::SessionNameLabel()
{
    return QCoreApplication::translate("SessionTexts", "Наименование");
}

QString SessionTexts::EditResultCaption()
{
    return QCoreApplication::translate("SessionTexts", "Изменить измерение");
}

QString SessionTexts::ResultNameLabel()
{
    return QCoreApplication::translate("SessionTexts", "Название");
}

QString SessionTexts::ResultColorLabel()
{
    return QCoreApplication::translate("SessionTexts", "Цвет");
}

QString SessionTexts::AverageCaption()
{
    return QCoreApplication::translate("SessionTexts", "Усреднить результат");
}

QString SessionTexts::AverageNameLabel()
{
    return QCoreApplication::translate("SessionTexts", "Новое название");
}

QString SessionTexts::AverageDeleteLabel()
{
    return QCoreApplication::translate("SessionTexts", "Удалить исходные");
}
