#pragma once

#include <QDateTime>
#include <QtGlobal>
#include <functional>

// The local wall clock as a time of day: a fraction of a day, 0 <= t < 1, in whole milliseconds.
class Klocka {
public:
    virtual ~Klocka() = default;
    virtual double nu() const = 0;
    // Blocks the thread (the pauses between the warning beeps).
    virtual void sov(int ms) = 0;
    // Milliseconds of a clock that only runs while the machine does (not asleep, never set), which
    // the timers also run on: against the wall clock it shows a suspend or a changed clock.
    virtual qint64 monotonMs() const = 0;
    // The local date and time, for the rules that go by the calendar: a pause's end, working hours.
    virtual QDateTime lokalNu() const { return QDateTime::currentDateTime(); }

    // Called at once when the machine wakes from sleep, where the system says so.
    void sattVidUppvaknande(std::function<void()> f) { uppvaknande_ = std::move(f); }

protected:
    void uppvaknat() {
        if (uppvaknande_)
            uppvaknande_();
    }

private:
    std::function<void()> uppvaknande_;
};

namespace tid {
constexpr qint64 kMsPerDygn = 86'400'000;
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
