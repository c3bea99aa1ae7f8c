#pragma once

// The order of the measurement list. The sort button switches between name
// and final time; the time of measuring has no control that selects it.
enum class TLSSortMode { smByName, smByMeasuretime, smByFinalTime };
