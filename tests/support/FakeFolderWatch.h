#pragma once

#include "storage/IFolderWatch.h"

// A folder watch that reports when the test says the folder changed.
class TFakeFolderWatch final : public IFolderWatch
{
public:
    void Changed()
    {
        if (OnChanged)
            OnChanged();
    }
};
