#pragma once

#include <QLocale>
#include <QString>

// The language of the interface, "ru" or "en". ASetting is the user's choice:
// "ru" or "en" is taken as it is; anything else, the empty text included,
// means automatic: English when the system locale's language is English
// (en_*), Russian otherwise. A C or POSIX locale keeps Russian, the language
// the program's own texts are written in.
QString UiLanguage(const QLocale &ASystem, const QString &ASetting);

// Installs the translators of ALanguage ("ru" or "en", as UiLanguage gives)
// into the application, in place of any installed before: the program's own
// texts (Russian in the sources, so only English has a translation, built
// into the program) and Qt's texts of its standard dialogs and buttons, from
// the translations Qt installs. Returns false when the program's own
// translation of ALanguage is needed but could not be loaded.
bool InstallUiTranslators(const QString &ALanguage);
