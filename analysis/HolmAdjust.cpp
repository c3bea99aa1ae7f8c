/*
 * Sorts the indices of present p-values ascending, stably, so equal p keep their input order, then
 * writes each adjusted value back at its own index.
 */
#include "analysis/HolmAdjust.h"

#include <algorithm>
#include <numeric>

std::vector<std::optional<double>> HolmAdjust(const std::vector<std::optional<double>> &AP)
{
    std::vector<std::size_t> tested;
    for (std::size_t i = 0; i < AP.size(); ++i)
        if (AP[i])
            tested.push_back(i);
    std::stable_sort(tested.begin(), tested.end(), [&AP](std::size_t a, std::size_t b) { return *AP[a] < *AP[b]; });
    std::vector<std::optional<double>> adjusted(AP.size());
    const std::size_t m = tested.size();
    double running = 0.0;
    for (std::size_t k = 0; k < m; ++k) {
        // Example with m = 3 and p 0.01, 0.03, 0.04: 0.03, 0.06, then max(0.06, 0.04) = 0.06.
        running = std::max(running, std::min(1.0, double(m - k) * *AP[tested[k]]));
        adjusted[tested[k]] = running;
    }
    return adjusted;
}
