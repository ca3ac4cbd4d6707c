#include "core/schemaregler.h"

#include "core/klocka.h"

#include <algorithm>
#include <cmath>

namespace schema {

using tid::kMsPerDygn;

namespace {

// Across midnight the time of day starts again at 0.
qint64 forflutet(qint64 fran, qint64 till) {
    return ((till - fran) % kMsPerDygn + kMsPerDygn) % kMsPerDygn;
}

} // namespace

qint64 ms(double dygnsdel) {
    return std::llround(dygnsdel * kMsPerDygn);
}

bool tomgang(double nu, double mustid, double tangenttid) {
    return ms(nu - mustid) > kFyraMinuter && ms(nu - tangenttid) > kFyraMinuter;
}

qint64 kvarTillOvning(double nu, double ovningsstart, double ovningstid) {
    const qint64 gatt = (ms(nu - ovningsstart) % kMsPerDygn + kMsPerDygn) % kMsPerDygn;
    return std::max<qint64>(ms(ovningstid) - gatt, 0);
}

QString nedrakning(double nu, double ovningsstart, double ovningstid) {
    // The time gone is a time-of-day difference, so a countdown across midnight is right; an exercise
    // that is overdue shows 00:00:00 until it opens. Only the time-of-day part of the rest is shown.
    const qint64 kvar = kvarTillOvning(nu, ovningsstart, ovningstid) % kMsPerDygn;
    const qint64 s = kvar / 1000;
    return QStringLiteral("Nästa övning om: %1:%2:%3")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

qint64 tidshopp(double forraVagg, double nu, qint64 forraMonoton, qint64 monoton) {
    // The wall clock is a time of day: its step is taken the short way round midnight.
    const qint64 vagg =
        ((ms(nu - forraVagg) % kMsPerDygn) + kMsPerDygn + kMsPerDygn / 2) % kMsPerDygn - kMsPerDygn / 2;
    return vagg - (monoton - forraMonoton);
}

Hopp hoppsort(qint64 hopp) {
    if (std::llabs(hopp) <= kKontrollperiod)
        return Hopp::Inget;
    return std::llabs(hopp) <= kFyraMinuter ? Hopp::Kort : Hopp::Langt;
}

Mikrobeslut mikrobeslut(const Schematider& l, double nu, Bevakning b) {
    if ((!b.mus && !b.tangent) || !b.aktivitet)
        return Mikrobeslut::Ingen;
    const qint64 grans = ms(l.pausgrans);
    const bool musvila = ms(nu - l.mustid) > grans;
    const bool tangentvila = ms(nu - l.tangenttid) > grans;
    if ((b.mus && !b.tangent && musvila) || (b.tangent && !b.mus && tangentvila) ||
        (b.mus && b.tangent && musvila && tangentvila))
        return Mikrobeslut::Vila;
    // Due after more than mikrotid of intensive work, when the exercise is at least two micro-intervals
    // after the start of that work.
    if (ms(nu - l.intensivstart) > ms(l.mikrotid) &&
        ms(l.ovningsstart) + ms(l.ovningstid) + ms(l.uppskjutning) >=
            ms(l.intensivstart) + 2 * ms(l.mikrotid))
        return Mikrobeslut::Dags;
    return Mikrobeslut::Ejannu;
}

bool Vantan::haller(qint64 nu, bool upptagen, qint64 langst) {
    if (!pagar()) {
        if (!upptagen)
            return false;
        sedan_ = nu;
        sistUpptagen_ = nu;
    }
    if (upptagen)
        langst_ = std::max(langst_, langst);
    if (forflutet(sedan_, nu) > langst_) {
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

} // namespace schema
