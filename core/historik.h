#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <bitset>
#include <functional>
#include <vector>

// The record of the breaks: what happened when, kept for a year.
namespace historik {

enum class Slag {
    Serie,       // an exercise series began; detalj: how it came ("timer", "ovanu", "manuell")
    Ovning,      // one exercise window ended; detalj: its outcome, ovning and modell its film
    Mikropaus,   // a micro-pause ended; detalj: "anvandare" or "timer"
    Vantan,      // a due break waited; detalj: "helskarm", "storej" or "samtal", langd its seconds
    Paus,        // a pause began ("" when it ended before its time); langd its planned seconds
    Lage,        // the mode changed; detalj: "aktiverad", "manuell" or "avstangd"
    Aktiv,       // minutes with input in one hour (langd), stamped at the hour's start; an hour may
                 // have several rows, each with minutes the ones before it did not have
    Mikrovantan, // a due micro-pause waited; detalj and langd as for Vantan
};

// Outcomes of an exercise window, as detalj of an Ovning.
inline const QString kKlar = QStringLiteral("klar");
inline const QString kUppskjuten = QStringLiteral("uppskjuten");
inline const QString kAvbruten = QStringLiteral("avbruten");
inline const QString kStangd = QStringLiteral("stangd");
inline const QString kHoppadOver = QStringLiteral("hoppadover");

// How the last window ended, set by the window as it closes and read by the scheduler after it.
extern QString ovningsutfall;
extern bool mikropausAvTimer;

QString slagnamn(Slag s);
// Slag of a stored name; false for a name this program never writes.
bool slagAv(const QString& namn, Slag& s);

struct Handelse {
    QDateTime tid; // with its offset from UTC as it was then
    Slag slag = Slag::Serie;
    QString detalj;
    int ovning = 0;
    QString modell;
    qint64 langd = 0; // seconds, or minutes for Aktiv

    bool operator==(const Handelse& o) const {
        return tid == o.tid && tid.offsetFromUtc() == o.tid.offsetFromUtc() && slag == o.slag &&
               detalj == o.detalj && ovning == o.ovning && modell == o.modell && langd == o.langd;
    }
};

// Where the history is kept: written as each event happens, read back by period.
class Historiklager {
public:
    virtual ~Historiklager() = default;
    virtual void skriv(const Handelse& h) = 0;
    // The events from fran (included) to till (excluded), oldest first.
    virtual std::vector<Handelse> las(const QDateTime& fran, const QDateTime& till) = 0;
    // Removes every event before grans.
    virtual void rensa(const QDateTime& grans) = 0;
};

constexpr int kDagarSparade = 365;

// The oldest moment that is kept on the day idag: the start of the local day 365 days earlier.
QDateTime rensningsgrans(QDate idag, const QTimeZone& zon);

// The recorder: turns what the program does into events, stamped with the local time of the clock it
// is given. Without a store it records nothing.
class Inspelare {
public:
    Inspelare(std::function<QDateTime()> klocka, Historiklager* lager)
        : klocka_(std::move(klocka))
        , lager_(lager) {}
    ~Inspelare() { skrivTimmen(); }

    void serie(const QString& hur);
    void ovning(int film, const QString& modell, const QString& utfall);
    void mikropaus(bool avAnvandaren);
    void vantan(const QString& paVad, qint64 langdMs);
    void mikrovantan(const QString& paVad, qint64 langdMs);
    void paus(qint64 langdS);
    void lage(const QString& lage);
    // Input was seen at t: its minute counts as active in t's hour. A new hour writes the one before.
    void aktiv(const QDateTime& t);
    // Writes the minutes of the hour under way that are not written yet (before the window reads the
    // history, and at the end of the program); the hour goes on counting.
    void skrivTimmen();
    // Start-up: events older than a year go.
    void rensa();

private:
    void skriv(Slag slag, const QString& detalj, int film = 0, const QString& modell = {}, qint64 langd = 0,
               const QDateTime& tid = {});
    std::function<QDateTime()> klocka_;
    Historiklager* lager_;
    QDateTime timme_; // the start of the hour being counted; invalid before the first input
    std::bitset<60> minuter_;
    std::bitset<60> skrivna_; // of minuter_, those already in the store
};

// One day's or week's figures, for the window's bars and today's line.
struct Summa {
    QDate fran; // the first day of the period
    int gjorda = 0;
    int uppskjutna = 0;
    int avbrutna = 0; // cancelled, closed or skipped
    int ovningar = 0; // every exercise window and skip
    int mikropauser = 0;
    int aktivMinuter = 0;
};

// The figures of n days ending with sista, oldest first; each event counts on its local date.
std::vector<Summa> perDag(const std::vector<Handelse>& h, QDate sista, int n);
// The figures of n ISO weeks (Monday first) ending with the week of sista, oldest first.
std::vector<Summa> perVecka(const std::vector<Handelse>& h, QDate sista, int n);
// "Idag: 3 av 4 övningar gjorda, 1 uppskjuten · 5 mikropauser · 5 h 40 min aktiv"
QString idagText(const Summa& s);
// A period's figures in words, for a screen reader that cannot see the bars: "Under perioden 12 av
// 20 övningar gjorda, 5 uppskjutna, 3 avbrutna · 18 mikropauser · 31 h 5 min aktiv"
QString periodText(const std::vector<Summa>& staplar);

// The events as CSV: UTF-8, a header row, ISO 8601 times with their offset, one row per event.
QByteArray csv(const std::vector<Handelse>& h);

} // namespace historik
