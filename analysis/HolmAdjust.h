#pragma once

#include <optional>
#include <vector>

// Holm's step-down adjustment of the p-values of m comparisons made
// together: the k-th smallest p (k from 1) becomes (m - k + 1) p, never less
// than the adjusted value before it and at most 1. Empty entries are no
// comparison: they stay empty and do not count in m.
std::vector<std::optional<double>> HolmAdjust(const std::vector<std::optional<double>> &AP);
