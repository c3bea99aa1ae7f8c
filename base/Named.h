#pragma once

#include <QString>

// Gives a component the name it has in the designed window (its
// objectName, which the tests and style sheets find it by) and returns it,
// so that it can be named where it is made.
template <typename T>
T *Named(T *AObject, const char *AName)
{
    AObject->setObjectName(QString::fromLatin1(AName));
    return AObject;
}
