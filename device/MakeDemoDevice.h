#pragma once

#include "device/IConnectionManager.h"

#include <memory>

class IClock;

// The demo device for the program: its timers are Qt's, its seed the time
// of day, so every session plays other runs.
std::unique_ptr<IConnectionManager> MakeDemoDevice(IClock &AClock);
