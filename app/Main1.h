#pragma once

#include "app/schemaregler.h"
#include "platform/fonsterfabrik.h"
#include "platform/notisikon.h"
#include "platform/periodtimer.h"

#include <QAction>
#include <QIcon>
#include <QList>
#include <QMenu>
#include <QPixmap>
#include <QWidget>
#include <memory>

// The notification-area icon record: filled once at start-up, then only the icon, the tooltip and,
// before the delete, the flags change.
struct TIkondata {
    quint32 storlek = 88;
    quintptr fonster = 0;
    quint32 id = 1;
    quint32 flaggor = 7; // callback message, icon and tooltip valid
    quint32 meddelande = 1024;
    QIcon ikon;
    char tips[64] = {}; // zero-terminated, at most 63 bytes of text

    void sattTips(const QString& text);
    QString tipstext() const;
};

// The hidden main window: start-up and shutdown, the break scheduler, the micro-pause check, the
// tray icon and its menu. Never shown.
class TMainform : public QWidget {
    Q_OBJECT
public:
    explicit TMainform(QWidget* parent = nullptr);
    ~TMainform() override;

    // Start-up; runs once, after construction.
    void FormCreate();
    void FormDestroy();
    void AvslutaClick();

    // Modes.
    void AktiveradClick();
    void ManuellClick();
    void AvstangdClick();

    // Activity messages from the hook library, about input that came alderMs before them.
    void MusAktivitet(long forstaParameter, qint64 alderMs = 0);
    void TangentAktivitet(qint64 alderMs = 0);

    void MainTimerTimer();
    void OvanuClick();
    void InstallningarClick();
    void HoppaOver();
    void BeraknaOvningstid();
    void MenyAv();
    void MenyPa();

    // Tray.
    void IkonMeddelande(Ikonhandelse handelse);
    void IkonloopTimer();
    void TipsClick();
    void RastOnlineClick();
    void OmClick();

    // Micro-pauses.
    void MikroCheckTimerTimer();
    void MikropausNu1Click();

    // The idle rule: only with "timertyp" on; idle when both inputs have rested more than 4 minutes.
    bool tomgangsregel(double nu) const;
    // Whether the desktop lets the program read any activity at all.
    bool harAktivitet() const;
    // An idle-time source's answer, as both activity stamps.
    void lasTomgang(double nu);
    // The library's word on its newest input of each kind, as the stamps: between its notifications,
    // which under steady input come every two seconds, it tells when the input really came.
    void lasSenaste(double nu);
    // A suspend or a clock set by hand: the wall clock has moved against the monotonic one.
    void tidshopp(double nu);
    // The countdown in the tooltip, for a tray that shows the tooltip without asking.
    void uppdateraTips(double nu);
    void SystemfaltskollTimer();
    // Sets icon i of Iconer as the tray icon.
    void sattIkon(int index);
    // The hover text of the tray icon at a given moment.
    QString nedrakning(double nu) const;

    // Shows the popup menu at the cursor and returns when it has closed; tests replace it.
    std::function<void(QMenu*)> visaPopup;

    // Components.
    QMenu* PopupMenu1 = nullptr;
    QAction* Aktiverad = nullptr;
    QAction* Manuell = nullptr;
    QAction* Avstangd = nullptr;
    QAction* Ovanu = nullptr;
    QAction* MikropausNu1 = nullptr;
    QAction* N1 = nullptr;
    QAction* Installningar = nullptr;
    QAction* Tips = nullptr;
    QAction* RastOnline = nullptr;
    QAction* N2 = nullptr;
    QAction* Om = nullptr;
    QAction* Avsluta = nullptr;
    std::unique_ptr<Periodtimer> MainTimer;
    std::unique_ptr<Periodtimer> Ikonloop;
    std::unique_ptr<Periodtimer> MikroCheckTimer;
    // Once, some seconds after start: is there a tray?
    std::unique_ptr<Periodtimer> Systemfaltskoll;
    QList<QIcon> Iconer;     // 0 Aktiverad, 1 Avstängd, 2 blinking on red, 3 Manuell
    QList<QPixmap> Modeller; // 0 "Nicke", 1 "Lotta", 80 x 100
    TIkondata ikondata;

    // Scheduler state: times of day and durations as fractions of a day.
    double tangenttid = 0;
    double mustid = 0;
    double intensivstart = 0;
    double ovningsstart = 0;
    double ovningstid = 0;
    double mikrotid = 0;
    double pausgrans = 0;
    bool hoppaover = false;
    bool blinkfas = false;
    int ikonindex = -1; // -1: the program's own icon
    // The two clocks at the last look, to see a jump between them.
    double forraVagg = 0;
    qint64 forraMonoton = 0;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void byggMeny();
    void laggTillIkon();
    void andraIkon();
    void lagesbyte(int ikon, bool manuell);
    void ateraktivera();
    void visaMeny();
    void menyfonster(void (Fonsterfabrik::*visa)());
    // Steps 2 on of the exercise timer: warning, then the series or the skip.
    void kommerOvning();
    // Whether a due break waits for the user to leave a fullscreen window or do-not-disturb.
    bool hallsTillbaka(schema::Vantan& vantan, double nu);
    void startaAktivitet();

    bool skapad_ = false;
    bool forstord_ = false;
    schema::Vantan ovningsvantan_;
    schema::Vantan mikrovantan_;
};

extern TMainform* Mainform;
