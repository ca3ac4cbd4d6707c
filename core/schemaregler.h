#pragma once

#include "core/klocka.h"

#include <QString>
#include <QtGlobal>

// The scheduler's rules as plain functions: times of day and durations are fractions of a day, as the
// scheduler keeps them; every comparison is made in whole milliseconds.
namespace schema {

constexpr qint64 kFyraMinuter = 4 * 60'000;
// The period of the micro-pause check: a clock step smaller than that is the timers' own jitter.
constexpr qint64 kKontrollperiod = 4'000;

// Differences of times of day are compared in whole milliseconds, the clock's resolution, so that no
// rounding of the fractions decides a comparison.
qint64 ms(double dygnsdel);

// Idle: both inputs have rested more than 4 minutes.
bool tomgang(double nu, double mustid, double tangenttid);

// The hover text of the tray icon: the time left of the exercise interval.
QString nedrakning(double nu, double ovningsstart, double ovningstid);
// Milliseconds from nu until the exercise is due, 0 when it is overdue; the time gone is a time-of-day
// difference, as in the countdown.
qint64 kvarTillOvning(double nu, double ovningsstart, double ovningstid);

// How far the wall clock moved against the monotonic one since the last look, in milliseconds.
qint64 tidshopp(double forraVagg, double nu, qint64 forraMonoton, qint64 monoton);

enum class Hopp {
    Inget, // within the timers' jitter
    Kort,  // the countdown follows it
    Langt, // a natural pause: a new exercise interval
};
Hopp hoppsort(qint64 hopp);

// What the micro-pause check finds.
enum class Mikrobeslut {
    Ingen,  // nothing watched, or no input readable: no micro-pauses
    Vila,   // the inputs rested: the intensive period starts again
    Dags,   // a micro-pause is due
    Ejannu, // not yet
};

// The scheduler's times: times of day and durations as fractions of a day. The scheduler is made of
// them, so the rules read its state as it stands.
struct Schematider {
    double tangenttid = 0; // the last key press
    double mustid = 0;     // the last mouse button or wheel
    double intensivstart = 0;
    double ovningsstart = 0;
    double ovningstid = 0;
    double uppskjutning = 0; // how much later than ovningsstart + ovningstid the exercise is due
    double mikrotid = 0;
    double pausgrans = 0;
};

// Which inputs the check watches, and whether any input can be read at all.
struct Bevakning {
    bool mus = false;
    bool tangent = false;
    bool aktivitet = false;
};
Mikrobeslut mikrobeslut(const Schematider& t, double nu, Bevakning b);

// A break that falls due while the user is busy (a fullscreen window is active, or the desktop's
// do-not-disturb is on) waits: it comes kNad after the last check that found the user busy, so about
// that long after the busy window left, or after kLangst of waiting whatever the desktop does. Asked
// only at the checks the scheduler runs anyway.
class Vantan {
public:
    static constexpr qint64 kNad = 30'000;
    static constexpr qint64 kLangst = 30 * 60'000;
    // A call runs longer than a film's end credits: a break held back by one waits up to two hours.
    static constexpr qint64 kLangstSamtal = 2 * 60 * 60'000;

    // At a check of a due break, with the time of day in milliseconds: true while it is held back.
    // The longest wait is the longest of the limits given while the user was busy.
    bool haller(qint64 nu, bool upptagen, qint64 langst = kLangst);

    bool pagar() const { return sedan_ >= 0; }
    // The break came, or is no longer due.
    void slapp() {
        sedan_ = sistUpptagen_ = -1;
        langst_ = kLangst;
    }

private:
    qint64 sedan_ = -1;
    qint64 sistUpptagen_ = -1;
    qint64 langst_ = kLangst;
};

} // namespace schema
