#pragma once

// What the chart shows over the track: time, velocity or acceleration.
enum class TLSGraphMode { gmTime, gmVelocity, gmAcceleration };
