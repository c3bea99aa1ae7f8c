/*
 * Forwards the log calls to the borrowed editor, counting zero lines when it is empty despite its
 * one block.
 */
#include "view/DebugMemo.h"

#include <QPlainTextEdit>
#include <QTextDocument>

int TDebugMemo::LineCount() const
{
    return FMemo.document()->isEmpty() ? 0 : FMemo.document()->blockCount();
}

void TDebugMemo::Clear()
{
    FMemo.clear();
}

void TDebugMemo::Append(const QString &ALine)
{
    FMemo.appendPlainText(ALine);
}
