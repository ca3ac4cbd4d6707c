#include "platform/periodtimer.h"
#include "platform/riktiga.h"

#include <QTimer>

namespace {

class QtTimer : public Periodtimer {
public:
    QtTimer() {
        // Coarse timers may drift by 5 % of the interval: minutes on a 45-minute break interval.
        t_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&t_, &QTimer::timeout, [this] { utlos(); });
    }

    void sattPa(bool pa) override {
        if (pa == pa_)
            return;
        pa_ = pa;
        uppdatera();
    }
    bool pa() const override { return pa_; }

    void sattIntervall(int ms) override {
        if (ms == intervall_)
            return;
        intervall_ = ms;
        uppdatera();
    }
    int intervall() const override { return intervall_; }

private:
    void uppdatera() {
        if (pa_ && intervall_ > 0)
            t_.start(intervall_);
        else
            t_.stop();
    }

    QTimer t_;
    bool pa_ = false;
    int intervall_ = 1000;
};

class QtTimerfabrik : public Timerfabrik {
public:
    std::unique_ptr<Periodtimer> skapa() override { return std::make_unique<QtTimer>(); }
};

} // namespace

std::unique_ptr<Timerfabrik> skapaQtTimerfabrik() {
    return std::make_unique<QtTimerfabrik>();
}
