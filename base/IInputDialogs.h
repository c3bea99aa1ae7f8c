#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

// What the user entered in an input dialog, and how it was closed: 0
// without a button, 1 "OK", 2 "Отмена".
struct TInputAnswer
{
    int ModalResult = 0;
    QString StringValue;
    bool BoolValue = false;
    quint32 ColorValue = 0; // ARGB
};

// Receives the answer exactly once, on the UI thread.
using TInputAnswerProc = std::function<void(const TInputAnswer &AAnswer)>;

// The small non-blocking input dialog of the session and list menus: a
// text row alone, with a check box, or with a colour. Each call returns at
// once. The program uses the designed dialog; tests use a double.
class IInputDialogs
{
public:
    virtual ~IInputDialogs() = default;
    virtual void InputString(const QString &ACaption, const QString &AStringLabel, const QString &AStringValue,
                             TInputAnswerProc AOnClose) = 0;
    virtual void InputStringBool(const QString &ACaption, const QString &AStringLabel, const QString &AStringValue,
                                 const QString &ABoolLabel, bool ABoolValue, TInputAnswerProc AOnClose) = 0;
    virtual void InputStringColor(const QString &ACaption, const QString &AStringLabel, const QString &AStringValue,
                                  const QString &AColorLabel, quint32 AColorValue, TInputAnswerProc AOnClose) = 0;
};
