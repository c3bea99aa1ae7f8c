#include "base/UiLanguage.h"

QString UiLanguage(const QLocale &ASystem, const QString &ASetting)
{
    const QString russian = QStringLiteral("ru");
    const QString english = QStringLiteral("en");
    if (ASetting == russian || ASetting == english)
        return ASetting;
    return ASystem.language() == QLocale::English ? english : russian;
}
