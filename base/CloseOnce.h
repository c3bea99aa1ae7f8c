#pragma once

#include <functional>
#include <utility>

// Runs AAction and writes anything it throws to the log under AWhat: a
// handler called from a dialog or a view must not let an exception reach
// the event loop.
void FenceToLog(const char *AWhat, const std::function<void()> &AAction) noexcept;

// Runs a dialog's close procedure at most once. The procedure is taken out
// first, so one that closes its dialog again does not run twice; anything it
// throws goes to the log.
template <class TProc, class... TArgs>
void RunCloseOnce(TProc &AProc, const char *AWhat, TArgs &&...AArgs) noexcept
{
    if (!AProc)
        return;
    TProc proc = std::move(AProc);
    AProc = nullptr;
    FenceToLog(AWhat, [&] { proc(std::forward<TArgs>(AArgs)...); });
}
