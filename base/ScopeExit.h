#pragma once

#include <utility>

// Runs an action when the scope is left, also by an exception: the
// "finally" of a routine (refresh the window, clear a lock flag, restore a
// state). The action may run while an exception unwinds the stack, where a
// second exception would end the program; so whatever it throws is caught
// here and dropped, as a finally step has no one left to report to.
template <typename F>
class TScopeExit
{
public:
    explicit TScopeExit(F AAction) : FAction(std::move(AAction)) {}
    ~TScopeExit() noexcept
    {
        try {
            FAction();
        } catch (...) {
        }
    }
    TScopeExit(const TScopeExit &) = delete;
    TScopeExit &operator=(const TScopeExit &) = delete;

private:
    F FAction;
};
