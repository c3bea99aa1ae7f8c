#pragma once

#include <csignal>
#include <sys/resource.h>

// A full disk for one scope: the soft limit on the size of files this
// process writes is lowered to ABytes, with SIGXFSZ ignored so that a write
// beyond it fails (EFBIG) instead of ending the process. Both are restored
// when the scope ends, so the other tests of the program are not affected.
class TFileSizeLimit
{
public:
    explicit TFileSizeLimit(rlim_t ABytes)
    {
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        FSignalSet = sigaction(SIGXFSZ, &ignore, &FOldAction) == 0;
        if (getrlimit(RLIMIT_FSIZE, &FOldLimit) != 0)
            return;
        rlimit lowered = FOldLimit;
        lowered.rlim_cur = ABytes;
        FLimitSet = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~TFileSizeLimit()
    {
        if (FLimitSet)
            setrlimit(RLIMIT_FSIZE, &FOldLimit);
        if (FSignalSet)
            sigaction(SIGXFSZ, &FOldAction, nullptr);
    }
    TFileSizeLimit(const TFileSizeLimit &) = delete;
    TFileSizeLimit &operator=(const TFileSizeLimit &) = delete;

    // The limit and the signal are in force.
    bool Active() const { return FLimitSet && FSignalSet; }

private:
    rlimit FOldLimit = {};
    struct sigaction FOldAction = {};
    bool FLimitSet = false;
    bool FSignalSet = false;
};
