#pragma once

#include <QtGlobal>
#include <functional>
#include <memory>

// A periodic timer with an interval in milliseconds and an on/off switch. Switching it on from off,
// or changing its interval while it is on, restarts its countdown; switching on a running timer or
// setting the interval it already has changes nothing; interval 0 never fires. The interval is in 64
// bits: a hand-edited exercise interval of 65 535 minutes is beyond an int of milliseconds.
class Periodtimer {
public:
    virtual ~Periodtimer() = default;
    virtual void sattPa(bool pa) = 0;
    virtual bool pa() const = 0;
    virtual void sattIntervall(qint64 ms) = 0;
    virtual qint64 intervall() const = 0;

    void sattHandlare(std::function<void()> f) { handlare_ = std::move(f); }

protected:
    void utlos() {
        if (handlare_)
            handlare_();
    }

private:
    std::function<void()> handlare_;
};

class Timerfabrik {
public:
    virtual ~Timerfabrik() = default;
    // A new timer, off, with interval 1000 ms.
    virtual std::unique_ptr<Periodtimer> skapa() = 0;
};
