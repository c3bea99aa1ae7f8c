/*
 * Runs an action and logs whatever it throws, with the exception's text when it has one.
 */
#include "base/CloseOnce.h"

#include <QtDebug>

#include <exception>

void FenceToLog(const char *AWhat, const std::function<void()> &AAction) noexcept
{
    try {
        AAction();
    } catch (const std::exception &e) {
        qCritical("%s: %s", AWhat, e.what());
    } catch (...) {
        qCritical("%s: unknown error", AWhat);
    }
}
