#pragma once

#include <QString>

// The texts the session bar, the naming of runs and the list actions show.
namespace SessionTexts {
// Each in the interface's language.
QString SessionExists();
QString ResultExists();
QString InvalidName();
QString InvalidBaseName();
QString NoSession();
QString SessionPrompt();
QString RenameSessionCaption();
QString CopySessionCaption();
QString SessionNameLabel();
QString EditResultCaption();
QString ResultNameLabel();
QString ResultColorLabel();
QString AverageCaption();
QString AverageNameLabel();
QString AverageDeleteLabel();

// "Удалить \"<name>\"?"
QString DeleteQuestion(const QString &AName);
// The numbering message: the first choice was taken, ATaken is the name used.
QString RenumberedMessage(const QString &AFirstChoice, const QString &ATaken);
// A run that found no free number: the last name tried was taken, and the
// run was saved as ASavedAs.
QString NoFreeNumberMessage(const QString &ALastName, const QString &ASavedAs);
} // namespace SessionTexts
