#pragma once

#include "core/klocka.h"
#include "core/periodtimer.h"

#include <QDate>
#include <QDateTime>
#include <QtGlobal>
#include <vector>

class FalskTimer;

// Simulated time: a clock that only moves when a test moves it, and timers that fire on it, in the
// order of their due times (creation order for equal ones). A day runs in milliseconds.
class FalskTid : public Klocka, public Timerfabrik {
public:
    FalskTid();
    ~FalskTid() override;

    // Klocka
    double nu() const override;
    void sov(int ms) override;

    // Timerfabrik
    std::unique_ptr<Periodtimer> skapa() override;

    // The time of day, with the monotonic count unchanged.
    void sattTid(int tim, int min, int sek = 0, int ms = 0);
    // Moves time on, firing every timer that falls due on the way.
    void framatMs(qint64 ms);
    void framatSek(double sek) { framatMs(static_cast<qint64>(sek * 1000)); }
    void framatMin(double min) { framatMs(static_cast<qint64>(min * 60'000)); }
    // Moves time on to the next due timer and fires it; false when none is on.
    bool tillNastaTimer();

    qint64 monotonMs() const override { return monoton_; }
    // The wall clock's local date and time; the days count on from a Monday, 14 December 2026.
    QDateTime lokalNu() const override;
    // The date, with the time of day unchanged.
    void sattDatum(QDate datum);
    // The wall clock moves on (or back) while the monotonic count and the timers stand still: a
    // suspend, or a clock set by hand.
    void hoppaVaggklocka(qint64 ms) { dygnsstart_ += ms; }
    // The system's word that the machine has woken.
    void vaknaUpp() { uppvaknat(); }
    // The time of day in milliseconds since midnight.
    qint64 dygnsMs() const;
    int antalSovningar() const { return sovningar_; }

private:
    friend class FalskTimer;
    FalskTimer* nastaDue(qint64 grans) const;

    qint64 monoton_ = 0;
    // The wall clock is dygnsstart_ + monoton_ milliseconds after the start of datum_.
    qint64 dygnsstart_ = 8 * 3'600'000; // a working day starts at 08:00
    QDate datum_{2026, 12, 14};
    int sovningar_ = 0;
    quint64 nastaOrdning_ = 0;
    std::vector<FalskTimer*> timers_;
};

class FalskTimer : public Periodtimer {
public:
    FalskTimer(FalskTid& tid, quint64 ordning);
    ~FalskTimer() override;

    void sattPa(bool pa) override;
    bool pa() const override { return pa_; }
    void sattIntervall(qint64 ms) override;
    qint64 intervall() const override { return intervall_; }

    bool kor() const { return pa_ && intervall_ > 0; }
    qint64 due() const { return due_; }
    int antalUtlosningar() const { return utlosningar_; }

private:
    friend class FalskTid;
    void starta() { due_ = tid_->monoton_ + intervall_; }
    void fyr();

    FalskTid* tid_;
    quint64 ordning_;
    bool pa_ = false;
    qint64 intervall_ = 1000;
    qint64 due_ = 0;
    int utlosningar_ = 0;
};
