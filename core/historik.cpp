/*
 * Turns what happens around the breaks into events for a store, and events read back into figures,
 * texts and CSV. The recording calls of Inspelare end in its private skriv, which stamps the event
 * or drops it when there is no store. Active minutes are gathered per hour and written when the
 * hour changes, on skrivTimmen or in the destructor, so the store must outlive the recorder. On
 * the way back, perDag and perVecka share rakna to fill their periods.
 */
#include "core/historik.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace historik {

namespace {

// Indexed by the value of Slag, so the order must follow the enum; slagAv matches stored names
// against the same words.
constexpr std::array<const char*, 8> kSlagnamn = {"serie", "ovning", "mikropaus", "vantan",
                                                  "paus",  "lage",   "aktiv",     "mikrovantan"};

QString tal(int n, const char* en, const char* flera) {
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(n == 1 ? en : flera));
}

QString aktivText(int minuter) {
    const int h = minuter / 60;
    const int m = minuter % 60;
    return h > 0 ? QStringLiteral("%1 h %2 min aktiv").arg(h).arg(m) : QStringLiteral("%1 min aktiv").arg(m);
}

// A field as CSV has it: quoted when it holds a separator, a quote or a line break.
QByteArray falt(const QString& s) {
    QByteArray b = s.toUtf8();
    if (b.contains(',') || b.contains('"') || b.contains('\n') || b.contains('\r'))
        b = '"' + b.replace("\"", "\"\"") + '"';
    return b;
}

// The local time with its offset, also +00:00 where Qt would write Z.
QByteArray isotid(const QDateTime& t) {
    const int off = t.offsetFromUtc();
    // The sign is written apart, so hours and minutes come from the absolute value: -12600 seconds
    // is 210 minutes, which gives -03:30.
    const int a = std::abs(off) / 60;
    return t.toOffsetFromUtc(off).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toUtf8() +
           QStringLiteral("%1%2:%3")
               .arg(off < 0 ? QLatin1Char('-') : QLatin1Char('+'))
               .arg(a / 60, 2, 10, QLatin1Char('0'))
               .arg(a % 60, 2, 10, QLatin1Char('0'))
               .toUtf8();
}

// Each exercise raises ovningar and exactly one of gjorda, uppskjutna and avbrutna, so those three
// add up to it. An outcome that is neither kKlar nor kUppskjuten counts as avbrutna.
void rakna(Summa& s, const Handelse& h) {
    switch (h.slag) {
    case Slag::Ovning:
        ++s.ovningar;
        if (h.detalj == kKlar)
            ++s.gjorda;
        else if (h.detalj == kUppskjuten)
            ++s.uppskjutna;
        else
            ++s.avbrutna;
        break;
    case Slag::Mikropaus:
        ++s.mikropauser;
        break;
    case Slag::Aktiv:
        s.aktivMinuter += static_cast<int>(h.langd);
        break;
    default:
        break;
    }
}

} // namespace

QString ovningsutfall = kStangd;
bool mikropausAvTimer = false;

QString slagnamn(Slag s) {
    return QString::fromLatin1(kSlagnamn[static_cast<size_t>(s)]);
}

bool slagAv(const QString& namn, Slag& s) {
    for (size_t i = 0; i < kSlagnamn.size(); ++i) {
        if (namn == QLatin1String(kSlagnamn[i])) {
            s = static_cast<Slag>(i);
            return true;
        }
    }
    return false;
}

// startOfDay rather than a fixed 00:00, because in some zones the clocks skip midnight on the day
// they change.
QDateTime rensningsgrans(QDate idag, const QTimeZone& zon) {
    return idag.addDays(-kDagarSparade).startOfDay(zon);
}

void Inspelare::skriv(Slag slag, const QString& detalj, int film, const QString& modell, qint64 langd,
                      const QDateTime& tid) {
    if (!lager_)
        return;
    Handelse h;
    h.tid = tid.isValid() ? tid : klocka_();
    h.slag = slag;
    h.detalj = detalj;
    h.ovning = film;
    h.modell = modell;
    h.langd = langd;
    lager_->skriv(h);
}

void Inspelare::serie(const QString& hur) {
    skriv(Slag::Serie, hur);
}

void Inspelare::ovning(int film, const QString& modell, const QString& utfall) {
    skriv(Slag::Ovning, utfall, film, modell);
}

void Inspelare::mikropaus(bool avAnvandaren) {
    skriv(Slag::Mikropaus, avAnvandaren ? QStringLiteral("anvandare") : QStringLiteral("timer"));
}

// Rounds to whole seconds: 1499 ms is stored as 1 and 1500 ms as 2.
void Inspelare::vantan(const QString& paVad, qint64 langdMs) {
    skriv(Slag::Vantan, paVad, 0, {}, (langdMs + 500) / 1000);
}

void Inspelare::mikrovantan(const QString& paVad, qint64 langdMs) {
    skriv(Slag::Mikrovantan, paVad, 0, {}, (langdMs + 500) / 1000);
}

// A length above 0 leaves detalj empty; 0 or less stores "slut".
void Inspelare::paus(qint64 langdS) {
    skriv(Slag::Paus, langdS > 0 ? QString() : QStringLiteral("slut"), 0, {}, langdS);
}

void Inspelare::lage(const QString& lage) {
    skriv(Slag::Lage, lage);
}

void Inspelare::aktiv(const QDateTime& t) {
    // The hour as the local clock shows it, with its offset: on the night the clocks go back the two
    // hours that read 02 are two hours.
    const QTime k = t.time();
    // At 14:37:12.250 this takes off 2232250 ms, which leaves 14:00:00.000.
    const QDateTime start = t.addMSecs(-((k.minute() * 60 + k.second()) * 1000 + k.msec()));
    if (timme_.isValid() && start != timme_) {
        // The old hour is written before timme_ and the bits change, since skrivTimmen reads them
        // all.
        skrivTimmen();
        minuter_.reset();
        skrivna_.reset();
    }
    timme_ = start;
    minuter_.set(static_cast<size_t>(k.minute()));
}

void Inspelare::skrivTimmen() {
    // With minutes 10, 11 and 12 seen and the first two already written, the new row holds 1, so
    // the rows of an hour can be added together.
    const std::bitset<60> nya = minuter_ & ~skrivna_;
    if (timme_.isValid() && nya.any())
        skriv(Slag::Aktiv, {}, 0, {}, static_cast<qint64>(nya.count()), timme_);
    skrivna_ = minuter_;
}

void Inspelare::rensa() {
    if (!lager_)
        return;
    const QDateTime nu = klocka_();
    lager_->rensa(rensningsgrans(nu.date(), nu.timeZone()));
}

std::vector<Summa> perDag(const std::vector<Handelse>& h, QDate sista, int n) {
    std::vector<Summa> ut(static_cast<size_t>(n));
    // With n = 7 the first day is six days before sista. Days without events keep their zeros, and
    // events outside the range are passed over.
    const QDate forsta = sista.addDays(1 - n);
    for (int i = 0; i < n; ++i)
        ut[static_cast<size_t>(i)].fran = forsta.addDays(i);
    for (const Handelse& e : h) {
        const qint64 i = forsta.daysTo(e.tid.date());
        if (i >= 0 && i < n)
            rakna(ut[static_cast<size_t>(i)], e);
    }
    return ut;
}

std::vector<Summa> perVecka(const std::vector<Handelse>& h, QDate sista, int n) {
    std::vector<Summa> ut(static_cast<size_t>(n));
    // dayOfWeek is 1 on Monday and 7 on Sunday, so a Wednesday goes back two days.
    const QDate mandag = sista.addDays(1 - sista.dayOfWeek());
    const QDate forsta = mandag.addDays(-7 * (n - 1));
    for (int i = 0; i < n; ++i)
        ut[static_cast<size_t>(i)].fran = forsta.addDays(7 * i);
    for (const Handelse& e : h) {
        const qint64 d = forsta.daysTo(e.tid.date());
        // The check for d below 0 is needed because -3 / 7 is 0 in C++ and would put an older
        // event in the first week. Day 13 gives 13 / 7 = 1, the second week.
        if (d >= 0 && d < 7 * n)
            rakna(ut[static_cast<size_t>(d / 7)], e);
    }
    return ut;
}

// The line leaves out avbrutna, so gjorda and uppskjutna together may come to less than ovningar.
QString idagText(const Summa& s) {
    QString t = QStringLiteral("Idag: %1 av %2 övningar gjorda").arg(s.gjorda).arg(s.ovningar);
    if (s.uppskjutna > 0)
        t += QStringLiteral(", ") + tal(s.uppskjutna, "uppskjuten", "uppskjutna");
    t += QStringLiteral(" · ") + tal(s.mikropauser, "mikropaus", "mikropauser");
    return t + QStringLiteral(" · ") + aktivText(s.aktivMinuter);
}

QString periodText(const std::vector<Summa>& staplar) {
    Summa s;
    for (const Summa& e : staplar) {
        s.gjorda += e.gjorda;
        s.uppskjutna += e.uppskjutna;
        s.avbrutna += e.avbrutna;
        s.ovningar += e.ovningar;
        s.mikropauser += e.mikropauser;
        s.aktivMinuter += e.aktivMinuter;
    }
    QString t = QStringLiteral("Under perioden %1 av %2 övningar gjorda").arg(s.gjorda).arg(s.ovningar);
    if (s.uppskjutna > 0)
        t += QStringLiteral(", ") + tal(s.uppskjutna, "uppskjuten", "uppskjutna");
    if (s.avbrutna > 0)
        t += QStringLiteral(", ") + tal(s.avbrutna, "avbruten", "avbrutna");
    t += QStringLiteral(" · ") + tal(s.mikropauser, "mikropaus", "mikropauser");
    return t + QStringLiteral(" · ") + aktivText(s.aktivMinuter);
}

QByteArray csv(const std::vector<Handelse>& h) {
    QByteArray ut = "tid,slag,detalj,ovning,modell,langd\r\n";
    for (const Handelse& e : h) {
        // An ovning of 0 leaves its column empty, while langd is written even when it is 0.
        ut += isotid(e.tid) + ',' + slagnamn(e.slag).toUtf8() + ',' + falt(e.detalj) + ',' +
              (e.ovning ? QByteArray::number(e.ovning) : QByteArray()) + ',' + falt(e.modell) + ',' +
              QByteArray::number(e.langd) + "\r\n";
    }
    return ut;
}

} // namespace historik
