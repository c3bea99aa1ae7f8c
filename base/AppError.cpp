/*
 * Keeps the message together with a UTF-8 copy, which what() returns.
 */
#include "base/AppError.h"

EAppError::EAppError(const QString &AMessage)
    : FMessage(AMessage), FUtf8(AMessage.toUtf8())
{
}
