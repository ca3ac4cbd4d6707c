#pragma once

// The local wall clock as a time of day: a fraction of a day, 0 <= t < 1, in whole milliseconds.
class Klocka {
public:
    virtual ~Klocka() = default;
    virtual double nu() const = 0;
    // Blocks the thread (the pauses between the warning beeps).
    virtual void sov(int ms) = 0;
};

namespace tid {
constexpr double kMsPerDygn = 86'400'000.0;
constexpr double minuter(double m) {
    return m / 1'440.0;
}
constexpr double sekunder(double s) {
    return s / 86'400.0;
}
constexpr double millisekunder(double ms) {
    return ms / kMsPerDygn;
}
} // namespace tid
