/*
 * Picks the interface language from the user's setting or the system locale, then swaps Qt's and
 * the program's translators for that language.
 */
#include "base/UiLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

QString UiLanguage(const QLocale &ASystem, const QString &ASetting)
{
    const QString russian = QStringLiteral("ru");
    const QString english = QStringLiteral("en");
    if (ASetting == russian || ASetting == english)
        return ASetting;
    // A German or C locale gives "ru" here, since only English maps to "en".
    return ASystem.language() == QLocale::English ? english : russian;
}

bool InstallUiTranslators(const QString &ALanguage)
{
    // One pair for the life of the program; a second call replaces it.
    static std::unique_ptr<QTranslator> program;
    static std::unique_ptr<QTranslator> qt;
    for (std::unique_ptr<QTranslator> *t : {&program, &qt}) {
        // Each old translator is removed before its reset deletes it, so the application never
        // keeps a pointer to a destroyed translator.
        if (*t)
            QCoreApplication::removeTranslator(t->get());
        t->reset();
    }

    qt = std::make_unique<QTranslator>();
    if (qt->load(QStringLiteral("qtbase_") + ALanguage, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt.get());
    else
        qt.reset();

    // Russian needs only Qt's translator; a failed Qt load is never reported.
    if (ALanguage == QStringLiteral("ru"))
        return true;
    program = std::make_unique<QTranslator>();
    // On failure Qt's translator stays installed and the program's texts stay in Russian.
    if (!program->load(QStringLiteral(":/i18n/Quorvel02_") + ALanguage + QStringLiteral(".qm"))) {
        program.reset();
        return false;
    }
    QCoreApplication::installTranslator(program.get());
    return true;
}
