#pragma once

#include <functional>

// Whether the machine has a Bluetooth adapter, and word when one comes or
// goes while the program runs. The real one asks Qt Bluetooth; tests use a
// double.
class IAdapterWatch
{
public:
    virtual ~IAdapterWatch() = default;
    virtual bool HasAdapter() const = 0;
    // Called on the UI thread whenever HasAdapter() changes.
    std::function<void(bool AHasAdapter)> OnChanged;
};
