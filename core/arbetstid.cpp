/*
 * Answers whether a moment lies in working hours, when they next begin or end, and when a pause is
 * over, and reads and writes the texts for these. `ur` turns the settings into an Arbetstid, and
 * the questions about hours then go through `period`, which gives the span that begins on a
 * certain date. A shift over midnight belongs to the day it starts, so a search for the current
 * span has to look at yesterday too. Nothing here reads the clock; the caller passes in the time.
 */
#include "core/arbetstid.h"

#include "core/globalaparametrar.h"

#include <QRegularExpression>

namespace arbetstid {

namespace {

constexpr qint64 kDygnMs = 86'400'000;

// The date-time at a date and time of day, in the kind of time (local, UTC, offset) of `som`. A time that a
// daylight-saving change skips is taken as the same wall time after the change.
QDateTime vid(const QDateTime& som, QDate datum, QTime tid) {
    // The copy carries over the kind of time. Midnight is set before the date so that the old time
    // of day never meets the new date.
    QDateTime t = som;
    t.setTime(QTime(0, 0));
    t.setDate(datum);
    t.setTime(tid);
    if (!t.isValid()) {
        t.setTime(QTime(0, 0));
        t.setDate(datum);
        // Counts elapsed time from midnight: if the clock jumps from 02:00 to 03:00, a wanted
        // 02:30 becomes 03:30.
        t = t.addMSecs(tid.msecsSinceStartOfDay());
    }
    return t;
}

// The working period that begins on `datum`: [start, slut).
bool period(const Arbetstid& a, const QDateTime& som, QDate datum, QDateTime& start, QDateTime& slut) {
    // Qt numbers Monday as 1, so Monday lands on index 0. The date must be valid.
    const Dag& d = a.dagar[static_cast<size_t>(datum.dayOfWeek() - 1)];
    if (!d.pa || !d.fran.isValid() || !d.till.isValid() || d.fran == d.till)
        return false;
    start = vid(som, datum, d.fran);
    // 22:00-06:00 ends the next day since 06:00 is not after 22:00. An end of 24:00 is stored as
    // 00:00 and lands on the next midnight in the same way.
    slut = vid(som, d.till > d.fran ? datum : datum.addDays(1), d.till);
    return true;
}

// Takes "8", "8:30" and "8.30"; missing minutes count as 0. Something like "25" matches the
// pattern but gives an invalid QTime, which lasTider rejects.
QTime lasKlocka(const QString& text) {
    static const QRegularExpression klocka(QStringLiteral("^(\\d{1,2})(?:[:.](\\d{2}))?$"));
    const QRegularExpressionMatch m = klocka.match(text.trimmed());
    if (!m.hasMatch())
        return {};
    const int tim = m.captured(1).toInt();
    const int min = m.capturedLength(2) ? m.captured(2).toInt() : 0;
    // 24:00 is the midnight that ends a day.
    if (tim == 24 && min == 0)
        return QTime(0, 0);
    return QTime(tim, min);
}

QString veckodag(QDate d) {
    static const char* const namn[] = {"mån", "tis", "ons", "tor", "fre", "lör", "sön"};
    return QString::fromUtf8(namn[d.dayOfWeek() - 1]);
}

} // namespace

bool lasTider(const QString& text, QTime& fran, QTime& till) {
    const QStringList delar = text.split(QRegularExpression(QStringLiteral("[-\u2013]")));
    if (delar.size() != 2)
        return false;
    // Reads into locals first, so the caller's times are unchanged when either half fails.
    const QTime f = lasKlocka(delar[0]);
    const QTime t = lasKlocka(delar[1]);
    if (!f.isValid() || !t.isValid())
        return false;
    fran = f;
    till = t;
    return true;
}

QString tidtext(QTime fran, QTime till) {
    // A day that ends at midnight reads as 24:00, not as a shift over midnight.
    const QString slut =
        till == QTime(0, 0) ? QStringLiteral("24:00") : till.toString(QStringLiteral("HH:mm"));
    return fran.toString(QStringLiteral("HH:mm")) + QLatin1Char('-') + slut;
}

Arbetstid ur(const TParametrar& p) {
    Arbetstid a;
    a.pa = p.arbetstid;
    // Must stay in the order Monday to Sunday, as the index is shared with the day marks and
    // a.dagar.
    const QString* tider[] = {&p.arbetstidman, &p.arbetstidtis, &p.arbetstidons, &p.arbetstidtor,
                              &p.arbetstidfre, &p.arbetstidlor, &p.arbetstidson};
    for (size_t i = 0; i < a.dagar.size(); ++i) {
        Dag& d = a.dagar[i];
        // A string that is too short leaves the remaining days off: "11111" means Monday to
        // Friday.
        d.pa = static_cast<qsizetype>(i) < p.arbetsdagar.size() && p.arbetsdagar[i] == QLatin1Char('1');
        if (!lasTider(*tider[i], d.fran, d.till)) {
            d.fran = QTime(8, 0);
            d.till = QTime(17, 0);
        }
    }
    return a;
}

bool inom(const Arbetstid& a, const QDateTime& t) {
    if (!a.pa)
        return true;
    QDateTime start, slut;
    // Tuesday 03:00 can lie in Monday's 22:00-06:00. The end itself is outside, so at 17:00 sharp
    // an 08:00-17:00 day is over.
    for (const QDate d : {t.date().addDays(-1), t.date()})
        if (period(a, t, d, start, slut) && start <= t && t < slut)
            return true;
    return false;
}

QDateTime nastaStart(const Arbetstid& a, const QDateTime& t) {
    QDateTime start, slut;
    // Eight days, not seven: if Monday is the one working day and today's 08:00 has passed, the
    // next start is a week away, at dag 7.
    for (int dag = 0; dag <= 7; ++dag)
        if (period(a, t, t.date().addDays(dag), start, slut) && start >= t)
            return start;
    return {};
}

QDateTime slutet(const Arbetstid& a, const QDateTime& t) {
    QDateTime start, slut;
    for (const QDate d : {t.date().addDays(-1), t.date()})
        if (period(a, t, d, start, slut) && start <= t && t < slut)
            return slut;
    return {};
}

QDateTime pausslut(Pausval val, const QDateTime& nu, const Arbetstid& a) {
    switch (val) {
    case Pausval::Halvtimme:
        return nu.addSecs(30 * 60);
    case Pausval::Timme:
        return nu.addSecs(60 * 60);
    case Pausval::TvaTimmar:
        return nu.addSecs(2 * 60 * 60);
    case Pausval::RestenAvDagen:
        break;
    }
    // Searching from midnight skips whatever is left of today, so a Friday pause can last until
    // Monday 08:00.
    const QDateTime imorgon = vid(nu, nu.date().addDays(1), QTime(0, 0));
    if (a.pa) {
        const QDateTime start = nastaStart(a, imorgon);
        if (start.isValid())
            return start;
    }
    return vid(nu, nu.date().addDays(1), QTime(7, 0));
}

QString pausTillText(const QDateTime& t) {
    return t.isValid() ? t.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) : QString();
}

QDateTime lasPausTill(const QString& text, const QDateTime& nu) {
    static const QRegularExpression form(
        QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})[T ](\\d{1,2}):(\\d{2})(?::(\\d{2}))?$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch())
        return {};
    const QDate datum(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // Seconds left out are captured as nothing, which toInt turns into 0.
    const QTime tid(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!datum.isValid() || !tid.isValid())
        return {};
    return vid(nu, datum, tid);
}

QString pausadText(const QDateTime& slut, const QDateTime& nu) {
    // Within a day the clock time alone says which one is meant.
    const QString klocka = slut.toString(QStringLiteral("HH:mm"));
    // Monday 15:00 to Tuesday 14:30 is under 24 hours and shows the time alone; to Tuesday 15:00
    // it is exactly a day, and "tis" is added.
    if (nu.msecsTo(slut) < kDygnMs)
        return QStringLiteral("Pausad till ") + klocka;
    return QStringLiteral("Pausad till ") + veckodag(slut.date()) + QLatin1Char(' ') + klocka;
}

QString utanforText(const QDateTime& start) {
    if (!start.isValid())
        return QStringLiteral("Utanför arbetstid");
    return QStringLiteral("Utanför arbetstid, börjar ") + veckodag(start.date()) + QLatin1Char(' ') +
           start.toString(QStringLiteral("HH:mm"));
}

} // namespace arbetstid
