#pragma once

#include "core/fonsterfabrik.h"
#include "core/schemalaggare.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class TMainform;

// The names on the session bus; the service name is the id of the AppStream entry.
namespace fjarr {
inline constexpr char kTjanst[] = "example.rastino.Rastino";
inline constexpr char kObjekt[] = "/example/rastino/Rastino";
inline constexpr char kGranssnitt[] = "example.rastino.Rastino1";
// A method that the menu has disabled now, or that has nothing to act on.
inline constexpr char kFelInteNu[] = "example.rastino.Rastino1.Error.NotNow";

// The limits of the arguments, in seconds.
inline constexpr uint kLangstaPaus = 7 * 24 * 3600;
inline constexpr uint kLangstaUppskjutning = 12 * 3600;

QString lagenamn(bool manuell, bool avstangd);
QString vantarnamn(Upptagen upptagen);
} // namespace fjarr

// What the interface tells, as it stood at the last announcement. The exercise's due time is kept
// rather than the seconds left, so that the countdown running on announces nothing.
struct Fjarrtillstand {
    QString lage;
    qint64 pausTill = 0;
    qint64 ovningDueMs = -1; // -1: none is due
    QString vantar;
    bool rastOppen = false;
    bool operator==(const Fjarrtillstand&) const = default;
};

// The program's D-Bus interface: every method does what its menu item does, through the same
// handler, and is refused with an error where the menu refuses it. Lives on the main thread.
class Fjarrstyrning : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "example.rastino.Rastino1")
    Q_PROPERTY(QString Mode READ Mode)
    Q_PROPERTY(qlonglong PausedUntil READ PausedUntil)
    Q_PROPERTY(int SecondsToExercise READ SecondsToExercise)
    Q_PROPERTY(QString Waiting READ Waiting)
    Q_PROPERTY(bool BreakOpen READ BreakOpen)
public:
    // Counts the break windows through the window seam in force, which it wraps for its life.
    explicit Fjarrstyrning(TMainform& mainform, QObject* parent = nullptr);
    ~Fjarrstyrning() override;

    // Exports the object and takes the name on the given bus; false (with a line on stderr) when the
    // bus or the name cannot be had. The program runs on without it.
    bool exportera(const QDBusConnection& buss);

    QString Mode() const;
    qlonglong PausedUntil() const;
    int SecondsToExercise() const;
    QString Waiting() const;
    bool BreakOpen() const { return raster_ > 0; }

    Fjarrtillstand tillstand() const;
    // Looks at the state and announces what has changed since the last look; the scheduler's calls
    // into the tray come here, so it costs no wake-up of its own.
    void provaAndring();

public Q_SLOTS:
    void SetMode(const QString& lage);
    void Pause(uint sekunder);
    void Resume();
    void Postpone(uint sekunder);
    void ExerciseNow();
    void MicroPauseNow();
    void OpenSettings();
    void Quit();

private:
    class Raknare;
    // Refuses the call with a D-Bus error; true when it did.
    bool vagra(bool villkor, const char* namn, const QString& text);
    // Runs a handler that may open a modal window after the reply has gone, so that the caller does
    // not wait for the window to close.
    void senare(std::function<void()> handlare);

    TMainform& mf_;
    std::unique_ptr<Raknare> raknare_;
    Fonsterfabrik* forra_ = nullptr;
    QDBusConnection buss_;
    bool exporterad_ = false;
    int raster_ = 0;
    int vantande_ = 0; // handlers queued by a method, not run yet
    Fjarrtillstand senast_;
};
