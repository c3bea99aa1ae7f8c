#pragma once

#include "device/IAdapterWatch.h"

// An adapter that the test plugs in and pulls out.
class TFakeAdapterWatch final : public IAdapterWatch
{
public:
    explicit TFakeAdapterWatch(bool AHasAdapter = false) : FHas(AHasAdapter) {}
    bool HasAdapter() const override { return FHas; }
    void Set(bool AHasAdapter)
    {
        if (AHasAdapter == FHas)
            return;
        FHas = AHasAdapter;
        if (OnChanged)
            OnChanged(AHasAdapter);
    }

private:
    bool FHas;
};
