#include "core/klocka.h"
#include "core/periodtimer.h"
#include "platform/riktiga.h"

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>

namespace {

// QTimer takes at most an int of milliseconds (24.8 days). Each period is therefore counted towards a
// due time on the monotonic clock, in single shots of at most a day; a period of any length takes
// ceil(period / day) shots, and a period that fits in one takes one, as a periodic QTimer would.
class QtTimer : public Periodtimer {
public:
    QtTimer() {
        // Coarse timers may drift by 5 % of the interval: minutes on a 45-minute break interval.
        t_.setTimerType(Qt::PreciseTimer);
        t_.setSingleShot(true);
        klocka_.start();
        QObject::connect(&t_, &QTimer::timeout, [this] { steg(); });
    }

    void sattPa(bool pa) override {
        if (pa == pa_)
            return;
        pa_ = pa;
        uppdatera();
    }
    bool pa() const override { return pa_; }

    void sattIntervall(qint64 ms) override {
        if (ms == intervall_)
            return;
        intervall_ = ms;
        uppdatera();
    }
    qint64 intervall() const override { return intervall_; }

private:
    static constexpr qint64 kLangstaSteg = tid::kMsPerDygn;

    void uppdatera() {
        if (pa_ && intervall_ > 0) {
            due_ = klocka_.elapsed() + intervall_;
            vanta();
        } else {
            t_.stop();
        }
    }

    void vanta() {
        t_.start(static_cast<int>(std::clamp<qint64>(due_ - klocka_.elapsed(), 0, kLangstaSteg)));
    }

    void steg() {
        const qint64 nu = klocka_.elapsed();
        if (nu < due_) {
            vanta();
            return;
        }
        // The next period counts from this one's due time, so that periods do not drift; after a
        // long stall it counts from now. Set before the handler, so that a restart inside it wins.
        due_ += intervall_;
        if (due_ <= nu)
            due_ = nu + intervall_;
        vanta();
        utlos();
    }

    QTimer t_;
    QElapsedTimer klocka_;
    bool pa_ = false;
    qint64 intervall_ = 1000;
    qint64 due_ = 0;
};

class QtTimerfabrik : public Timerfabrik {
public:
    std::unique_ptr<Periodtimer> skapa() override { return std::make_unique<QtTimer>(); }
};

} // namespace

std::unique_ptr<Timerfabrik> skapaQtTimerfabrik() {
    return std::make_unique<QtTimerfabrik>();
}
