#pragma once

#include <QLocale>
#include <QString>

// The language of the interface, "ru" or "en". ASetting is the user's choice:
// "ru" or "en" is taken as it is; anything else, the empty text included,
// means automatic: English when the system locale's language is English
// (en_*), Russian otherwise. A C or POSIX locale keeps Russian, the language
// the program's own texts are written in.
QString UiLanguage(const QLocale &ASystem, const QString &ASetting);
