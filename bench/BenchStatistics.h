#pragma once
// The mean, the trimmed mean and the median of a paired benchmark's timings, for its ratios.

#include <algorithm>
#include <cstddef>
#include <vector>

inline double Mean(const std::vector<double>& values)
{
    double sum = 0;
    for (const double value : values)
        sum += value;
    return values.empty() ? 0 : sum / static_cast<double>(values.size());
}

// Reorders the values.
inline double Median(std::vector<double>& values)
{
    if (values.empty())
        return 0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// The mean without the slowest `slowest` share of the values (0.02: the slowest 2 %): the stalls a
// busy machine deals out now and then, several milliseconds each, leave it. Reorders the values.
inline double TrimmedMean(std::vector<double>& values, double slowest)
{
    const std::size_t kept = values.size() - static_cast<std::size_t>(static_cast<double>(values.size()) * slowest);
    if (kept == 0)
        return 0;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(kept - 1), values.end());
    double sum = 0;
    for (std::size_t i = 0; i < kept; ++i)
        sum += values[i];
    return sum / static_cast<double>(kept);
}
