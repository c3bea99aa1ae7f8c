#include "app/AppIcons.h"

// Outside any namespace, as the resource macro requires.
static void InitIconResources()
{
    Q_INIT_RESOURCE(icons);
}

void RegisterAppIcons()
{
    // The linker drops a static library's resource registration unless
    // something calls it; once is enough.
    static const bool registered = [] {
        InitIconResources();
        return true;
    }();
    Q_UNUSED(registered);
}

QString AppIconPath(const QString &AName)
{
    return QStringLiteral(":/icons/%1.svg").arg(AName);
}

QIcon AppIcon(const QString &AName)
{
    RegisterAppIcons();
    return QIcon(AppIconPath(AName));
}
