#pragma once

#include <QtGlobal>

// A break that falls due while the user is busy (a fullscreen window is active, or the desktop's
// do-not-disturb is on) waits: it comes kNad after the last check that found the user busy, so about
// that long after the busy window left, or after kLangst of waiting whatever the desktop does. Asked
// only at the checks the scheduler runs anyway.
class Vantan {
public:
    static constexpr qint64 kNad = 30'000;
    static constexpr qint64 kLangst = 30 * 60'000;

    // At a check of a due break, with the time of day in milliseconds: true while it is held back.
    bool haller(qint64 nu, bool upptagen) {
        if (!pagar()) {
            if (!upptagen)
                return false;
            sedan_ = nu;
            sistUpptagen_ = nu;
        }
        if (forflutet(sedan_, nu) > kLangst) {
            slapp();
            return false;
        }
        if (upptagen) {
            sistUpptagen_ = nu;
            return true;
        }
        if (forflutet(sistUpptagen_, nu) < kNad)
            return true;
        slapp();
        return false;
    }

    bool pagar() const { return sedan_ >= 0; }
    // The break came, or is no longer due.
    void slapp() { sedan_ = sistUpptagen_ = -1; }

private:
    // Across midnight the time of day starts again at 0.
    static qint64 forflutet(qint64 fran, qint64 till) {
        constexpr qint64 kDygn = 86'400'000;
        return ((till - fran) % kDygn + kDygn) % kDygn;
    }

    qint64 sedan_ = -1;
    qint64 sistUpptagen_ = -1;
};
