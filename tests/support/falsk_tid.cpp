/*
 * Simulated time kept as one monotonic count, from which the wall clock is derived by adding an
 * offset and a start date. Timers enter themselves in the clock's list when created and leave it
 * when destroyed; the clock does not own them. Moving time with framatMs or tillNastaTimer picks
 * the earliest due timer, sets the count to its due time and fires it.
 */
#include "tests/support/falsk_tid.h"

#include <algorithm>
#include <limits>

FalskTid::FalskTid() = default;

FalskTid::~FalskTid() {
    // A timer may outlive the clock; with the pointer cleared its destructor leaves the destroyed
    // list alone.
    for (FalskTimer* t : timers_)
        t->tid_ = nullptr;
}

double FalskTid::nu() const {
    return static_cast<double>(dygnsMs()) / tid::kMsPerDygn;
}

namespace {

qint64 dygnsdel(qint64 ms) {
    // The second modulo keeps a negative wall time within the day: -1 ms becomes the last
    // millisecond of the day before.
    return (ms % tid::kMsPerDygn + tid::kMsPerDygn) % tid::kMsPerDygn;
}

} // namespace

qint64 FalskTid::dygnsMs() const {
    return dygnsdel(dygnsstart_ + monoton_);
}

QDateTime FalskTid::lokalNu() const {
    const qint64 vagg = dygnsstart_ + monoton_;
    // Taking off the time of day first rounds towards the earlier day: one hour before the start
    // of datum_ gives 23:00 and -1 day, where plain division would give 0.
    const qint64 dagar = (vagg - dygnsdel(vagg)) / tid::kMsPerDygn;
    return QDateTime(datum_.addDays(dagar),
                     QTime::fromMSecsSinceStartOfDay(static_cast<int>(dygnsdel(vagg))));
}

void FalskTid::sattDatum(QDate datum) {
    const qint64 vagg = dygnsstart_ + monoton_;
    datum_ = datum.addDays(-(vagg - dygnsdel(vagg)) / tid::kMsPerDygn);
}

void FalskTid::sov(int ms) {
    ++sovningar_;
    // Fires nothing: a timer that falls due during the sleep waits for the next framatMs or
    // tillNastaTimer.
    monoton_ += ms;
}

std::unique_ptr<Periodtimer> FalskTid::skapa() {
    return std::make_unique<FalskTimer>(*this, nastaOrdning_++);
}

void FalskTid::sattTid(int tim, int min, int sek, int ms) {
    const qint64 onskad = ((tim * 60LL + min) * 60 + sek) * 1000 + ms;
    // The date stays.
    const qint64 vagg = dygnsstart_ + monoton_;
    dygnsstart_ = vagg - dygnsdel(vagg) + onskad - monoton_;
}

FalskTimer* FalskTid::nastaDue(qint64 grans) const {
    FalskTimer* basta = nullptr;
    for (FalskTimer* t : timers_) {
        if (!t->kor() || t->due_ > grans)
            continue;
        if (!basta || t->due_ < basta->due_ || (t->due_ == basta->due_ && t->ordning_ < basta->ordning_))
            basta = t;
    }
    return basta;
}

void FalskTid::framatMs(qint64 ms) {
    const qint64 mal = monoton_ + ms;
    // Searched anew after each firing, since a handler may start, stop or create timers.
    while (FalskTimer* t = nastaDue(mal)) {
        monoton_ = std::max(monoton_, t->due_);
        t->fyr();
    }
    // A handler that slept may already have passed the target; time must not run backwards.
    monoton_ = std::max(monoton_, mal);
}

bool FalskTid::tillNastaTimer() {
    FalskTimer* t = nastaDue(std::numeric_limits<qint64>::max());
    if (!t)
        return false;
    monoton_ = std::max(monoton_, t->due_);
    t->fyr();
    return true;
}

FalskTimer::FalskTimer(FalskTid& tid, quint64 ordning)
    : tid_(&tid)
    , ordning_(ordning) {
    tid.timers_.push_back(this);
}

FalskTimer::~FalskTimer() {
    if (tid_)
        std::erase(tid_->timers_, this);
}

void FalskTimer::sattPa(bool pa) {
    if (pa == pa_)
        return;
    // Reached only on a change, so switching on a running timer does not restart its period.
    pa_ = pa;
    if (pa_)
        starta();
}

void FalskTimer::sattIntervall(qint64 ms) {
    if (ms == intervall_)
        return;
    intervall_ = ms;
    if (pa_)
        starta();
}

void FalskTimer::fyr() {
    // The next due time is set before the handler runs, so that a restart inside it wins.
    due_ += intervall_;
    // Periods missed during a sleep collapse into one firing: with interval 1000, due 1000 and the
    // count at 3500, the next due time is 4500, not 2000.
    if (due_ <= tid_->monoton_)
        due_ = tid_->monoton_ + intervall_;
    ++utlosningar_;
    utlos();
}
