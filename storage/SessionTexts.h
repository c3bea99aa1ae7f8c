#pragma once

#include <QString>

// The texts the session bar, the naming of runs and the list actions show.
namespace SessionTexts {
inline const QString SessionExists = QStringLiteral("Сессия с таким названием уже существует");
inline const QString ResultExists = QStringLiteral("Измерение с таким названием уже существует");
inline const QString InvalidName = QStringLiteral("Недопустимые символы в названии");
inline const QString InvalidBaseName = QStringLiteral("Недопустимые символы в наименовании измерения");
inline const QString NoSession = QStringLiteral("Необходимо выбрать сессию из списка или начать новую");
inline const QString SessionPrompt = QStringLiteral("Наименование сессии");
inline const QString RenameSessionCaption = QStringLiteral("Изменить сессию");
inline const QString CopySessionCaption = QStringLiteral("Копия сессии");
inline const QString SessionNameLabel = QStringLiteral("Наименование");
inline const QString EditResultCaption = QStringLiteral("Изменить измерение");
inline const QString ResultNameLabel = QStringLiteral("Название");
inline const QString ResultColorLabel = QStringLiteral("Цвет");
inline const QString AverageCaption = QStringLiteral("Усреднить результат");
inline const QString AverageNameLabel = QStringLiteral("Новое название");
inline const QString AverageDeleteLabel = QStringLiteral("Удалить исходные");

// "Удалить \"<name>\"?"
QString DeleteQuestion(const QString &AName);
// The numbering message: the first choice was taken, ATaken is the name used.
QString RenumberedMessage(const QString &AFirstChoice, const QString &ATaken);
// A run that found no free number: the last name tried was taken, and the
// run was saved as ASavedAs.
QString NoFreeNumberMessage(const QString &ALastName, const QString &ASavedAs);
} // namespace SessionTexts
