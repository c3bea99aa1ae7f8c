#pragma once

#include "base/IDebugLog.h"

class QPlainTextEdit;

// The main window's hidden debug memo (m1) as the device's line handling
// and reflector-pass processing write to it.
class TDebugMemo final : public IDebugLog
{
public:
    // AMemo must outlive this object.
    explicit TDebugMemo(QPlainTextEdit &AMemo) : FMemo(AMemo) {}

    int LineCount() const override;
    void Clear() override;
    void Append(const QString &ALine) override;

private:
    QPlainTextEdit &FMemo;
};
