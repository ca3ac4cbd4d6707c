#pragma once

#include <QDateTime>
#include <QString>
#include <QTime>
#include <array>

struct TParametrar;

// The rules of a pause from the tray and of working hours, as plain functions on local date-times.
// Every date-time made here keeps the kind of time (local, UTC, offset) of the one it is made from, so that a
// daylight-saving change is counted as the clock on the wall shows it.
namespace arbetstid {

// One weekday's working hours: from `fran` to `till`, over midnight into the next day when `till` is
// not after `fran` ("22:00-06:00"; "08:00-24:00" ends at midnight).
struct Dag {
    bool pa = false;
    QTime fran;
    QTime till;
};

struct Arbetstid {
    bool pa = false;            // breaks come only inside the hours
    std::array<Dag, 7> dagar{}; // Monday first
};

// The settings' working hours; a day whose times cannot be read has the factory 08:00-17:00.
Arbetstid ur(const TParametrar& p);
// "08:00-17:00", also "8-17" and with an en dash; false when it cannot be read.
bool lasTider(const QString& text, QTime& fran, QTime& till);
QString tidtext(QTime fran, QTime till);

// Whether t lies inside the working hours (always true when they are off).
bool inom(const Arbetstid& a, const QDateTime& t);
// The first start of working hours at or after t; invalid when no day has hours.
QDateTime nastaStart(const Arbetstid& a, const QDateTime& t);
// The end of the working hours that t lies inside; invalid outside them.
QDateTime slutet(const Arbetstid& a, const QDateTime& t);

enum class Pausval { Halvtimme, Timme, TvaTimmar, RestenAvDagen };
// When a pause chosen at nu ends: after its length, or for the rest of the day at the start of the
// working hours from tomorrow on, 07:00 tomorrow without them.
QDateTime pausslut(Pausval val, const QDateTime& nu, const Arbetstid& a);

// The stored form of a pause's end, and its reading: a local date and time ("2026-12-19T14:30:00",
// also with a space and without seconds); empty or unreadable is no pause.
QString pausTillText(const QDateTime& t);
QDateTime lasPausTill(const QString& text, const QDateTime& nu);

// The tray's texts: "Pausad till 14:30" (with the weekday when it is a day or more away) and
// "Utanför arbetstid, börjar mån 08:00".
QString pausadText(const QDateTime& slut, const QDateTime& nu);
QString utanforText(const QDateTime& start);

} // namespace arbetstid
