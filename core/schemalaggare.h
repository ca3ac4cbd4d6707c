#pragma once

#include "core/aktivitetskalla.h"
#include "core/arbetstid.h"
#include "core/periodtimer.h"
#include "core/schemaregler.h"

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

struct Tjanster;
namespace historik {
class Inspelare;
}

// What the scheduler tells the tray and its menu.
class Schemasystemfalt {
public:
    virtual ~Schemasystemfalt() = default;
    // Icon i of Iconer: 0 Aktiverad, 1 Avstängd, 2 blinking on red, 3 Manuell, 4 paused.
    virtual void sattIkon(int index) = 0;
    // A pause has begun (its tooltip text) or ended (empty): the menu's line and "Fortsätt nu".
    virtual void visaPaus(const QString& text) { (void)text; }
    // The blinking of a pre-warning that waits for a click in Manuell.
    virtual void blinka(bool pa) = 0;
    // The countdown has moved: a tray that shows the tooltip unasked is kept current.
    virtual void uppdateraTips(double nu) = 0;
    // Ovanu, Installningar, Tips, RastOnline and Om, disabled or enabled together.
    virtual void MenyAv() = 0;
    virtual void MenyPa() = 0;
    // Ovanu alone, around a micro-pause and a pre-warning.
    virtual void sattOvanu(bool pa) = 0;
};

// What keeps the user busy, as the desktop tells it.
enum class Upptagen { Nej, Helskarm, StorEj, Samtal };

// What the scheduler asks of the desktop beyond the seams it holds.
class Schemaomgivning {
public:
    virtual ~Schemaomgivning() = default;
    // A fullscreen window is active (asked first) or the desktop's do-not-disturb is on.
    virtual Upptagen upptagen() = 0;
    // Another program captures the microphone, the camera or the screen.
    virtual bool samtal() = 0;
    // The end of the program has been requested: no further window opens.
    virtual bool avslutBegart() = 0;
    // A plain notice, "Rastino" as its caption.
    virtual void upplysning(const QString& text) = 0;
    // Runs a timer's handler under the top-level error report: an error ends the handler only.
    virtual void skyddat(const std::function<void()>& handlare) = 0;
};

// The break scheduler: the modes, the activity stamps, the exercise timer and its series, the
// micro-pause check, the waits and the clock jumps. Its times are the Schematider it is made of. It
// reaches the clock, the timers, the windows, the activity source and the sound through the seams in
// force (read at each use), the tray through Schemasystemfalt.
class Schemalaggare : public schema::Schematider {
public:
    Schemalaggare(const Tjanster& tjanster, Schemasystemfalt& systemfalt, Schemaomgivning& omgivning);
    ~Schemalaggare();
    Schemalaggare(const Schemalaggare&) = delete;
    Schemalaggare& operator=(const Schemalaggare&) = delete;

    // Start-up: the exercise timer and the times from the settings, all stamps now.
    void starta();
    // The activity source with the window its library posts to, and the clock's wake-up.
    void startaAktivitet(std::uintptr_t fonster);
    void stoppaAktivitet();

    // The mode operations; each saves the settings.
    void aktivera(bool manuell);
    void avstang();
    // The stored mode "mode" at start-up; a value outside 0 to 2 runs no mode operation. A stored
    // pause that has not ended yet goes on.
    void aterstallLage();

    // A pause from the tray: no exercise, micro-pause or pre-warning until its end, a time of day;
    // then the mode comes back with a full interval. A mode operation ends it too.
    void pausa(arbetstid::Pausval val);
    void pausaTill(const QDateTime& slut);
    void fortsatt();
    bool pausad() const { return pausTill_.isValid(); }
    QDateTime pausTill() const { return pausTill_; }
    // The next exercise `senare` ms later than it is due now; the menu's item gives 10 minutes.
    void skjutUpp(qint64 senare = 10 * 60'000);
    // What a due exercise waits for now; Nej when none waits.
    Upptagen ovningenVantar() const { return ovningsvantan_.pagar() ? ovningenVantarPa_ : Upptagen::Nej; }
    // Outside the working hours, when they are on.
    bool utanforArbetstid() const { return utanfor_; }
    // A pause, or outside the working hours: the timers rest as in Avstängd.
    bool vilar() const { return pausad() || utanfor_; }
    // Whether the tray's hover shows the scheduler's text (the mode is not Avstängd, or a pause runs).
    bool visarNedrakning() const;
    // The edges of a pause and of the working hours, looked at now: what has begun or ended takes
    // effect, and Grindtimer is armed for the next edge. Also after the settings change.
    void provaGrind();
    QDateTime lokalNu() const;

    // Input of a kind that came alderMs ago.
    void inmatning(Inmatning slag, qint64 alderMs = 0);

    void MainTimerTimer();
    // Steps 2 on of the exercise timer: warning, then the series or the skip.
    void kommerOvning();
    // One exercise series now, then the intervals start anew.
    void serie();
    // The settings dialog, then both intervals start anew from the settings.
    void installningar();
    void HoppaOver();
    void BeraknaOvningstid();
    void MikroCheckTimerTimer();

    // The idle rule: only with "timertyp" on; idle when both inputs have rested more than 4 minutes.
    bool tomgangsregel(double nu) const;
    // Whether the desktop lets the program read any activity at all.
    bool harAktivitet() const;
    // An idle-time source's answer, as both activity stamps.
    void lasTomgang(double nu);
    // The library's word on its newest input of each kind, as the stamps: between its notifications,
    // which under steady input come every two seconds, it tells when the input really came.
    void lasSenaste(double nu);
    // Milliseconds since the last key press, asked of the source now.
    qint64 sedanTangentMs();
    // A suspend or a clock set by hand: the wall clock has moved against the monotonic one.
    void tidshopp(double nu);
    // The hover text of the tray icon at a given moment.
    QString nedrakning(double nu) const;
    double nu() const;

    std::unique_ptr<Periodtimer> MainTimer;
    std::unique_ptr<Periodtimer> MikroCheckTimer;
    // Due at the next end of a pause or edge of the working hours; off when there is none.
    std::unique_ptr<Periodtimer> Grindtimer;
    bool hoppaover = false;
    // Where the breaks are recorded; none records nothing.
    historik::Inspelare* inspelare = nullptr;
    // The two clocks at the last look, to see a jump between them.
    double forraVagg = 0;
    qint64 forraMonoton = 0;

private:
    // A new exercise interval from t, without a postponement.
    void nyttIntervall(double t);
    // The clocks as they stand now, for the check's next look at a jump.
    void sattKlockorna();
    // The exercise timer due when the exercise is, postponement included.
    void armeraOvningstimer(double t);
    // The icon of the mode in force, or of the pause.
    int lageikon() const;
    void slutaPausa();
    // Ends a pause that is over, finds whether t is outside the working hours, arms Grindtimer.
    void lasGrind(const QDateTime& t);
    // What follows a change of the rest: a full interval when it ended, the timers off when it began.
    void efterGrind(bool vilade, bool varPausad);
    void ateraktivera();
    void efterSerie();
    // Whether a due break waits for the user to leave a fullscreen window or do-not-disturb.
    bool vantar(schema::Vantan& vantan, double nu);
    void slapp(schema::Vantan& vantan);
    void spelaInVantan(const schema::Vantan& vantan);

    const Tjanster& tjanster_;
    Schemasystemfalt& systemfalt_;
    Schemaomgivning& omgivning_;
    schema::Vantan ovningsvantan_;
    Upptagen ovningenVantarPa_ = Upptagen::Nej; // at the last check of the waiting exercise
    schema::Vantan mikrovantan_;
    QDateTime pausTill_;
    bool utanfor_ = false;
    int oppnaFonster_ = 0; // the pre-warning, the exercise windows and the settings dialog now open
    // How the next series comes: by the timer, or "Öva nu" when serie is called directly.
    QString serieorsak_;
    // When a due break began to wait (monotonic ms), and for what, for the history.
    struct Vantelogg {
        qint64 start = 0;
        Upptagen pa = Upptagen::Nej;
    };
    Vantelogg ovningslogg_;
    Vantelogg mikrologg_;
};
