#pragma once

#include "core/historik.h"
#include "core/periodtimer.h"
#include "core/schemalaggare.h"
#include "platform/notisikon.h"
#include "platform/schemaomgivning_skrivbord.h"

#include <QAction>
#include <QIcon>
#include <QList>
#include <QMenu>
#include <QWidget>
#include <functional>
#include <memory>

class Fonsterfabrik;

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

// The hidden main window: start-up and shutdown, the tray icon and its menu. Never shown. The break
// scheduler is its member `schema`; the handlers of the scheduler's timers and items forward to it.
class TMainform : public QWidget, public Schemasystemfalt {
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
    // The submenu Pausa.
    void Paus30Click();
    void Paus60Click();
    void Paus120Click();
    void PausDagenClick();
    void SkjutUppClick();
    void FortsattClick();

    void MainTimerTimer();
    void OvanuClick();
    void InstallningarClick();
    void HoppaOver();
    void BeraknaOvningstid();
    void MenyAv() override;
    void MenyPa() override;

    // Tray.
    void IkonMeddelande(Ikonhandelse handelse);
    void IkonloopTimer();
    void TipsClick();
    void RastOnlineClick();
    void OmClick();
    void StatistikClick();
    void SystemfaltskollTimer();
    // Sets icon i of Iconer as the tray icon.
    void sattIkon(int index) override;
    // The countdown in the tooltip, for a tray that shows the tooltip without asking.
    void uppdateraTips(double nu) override;
    void blinka(bool pa) override;
    void visaPaus(const QString& text) override;
    void sattOvanu(bool pa) override;
    // The hover text of the tray icon at a given moment.
    QString nedrakning(double nu) const;

    // Micro-pauses.
    void MikroCheckTimerTimer();
    void MikropausNu1Click();

    // Shows the popup menu at the cursor and returns when it has closed; tests replace it.
    std::function<void(QMenu*)> visaPopup;
    // Told after each change the scheduler makes to the tray and its menu, so that the remote
    // interface announces its own changes without a timer of its own.
    std::function<void()> tillstandAndrat;

    // What the scheduler asks of the desktop; made before the scheduler that holds it.
    Skrivbordsomgivning omgivning;
    Schemalaggare schema;

    // Components.
    QMenu* PopupMenu1 = nullptr;
    QAction* Aktiverad = nullptr;
    QAction* Manuell = nullptr;
    QAction* Avstangd = nullptr;
    QMenu* Pausameny = nullptr;
    QAction* Pausa = nullptr; // the submenu's item
    QAction* Paus30 = nullptr;
    QAction* Paus60 = nullptr;
    QAction* Paus120 = nullptr;
    QAction* PausDagen = nullptr;
    QAction* N3 = nullptr;
    QAction* SkjutUpp = nullptr;
    QAction* Fortsatt = nullptr;
    // "Pausad till 14:30" at the top while a pause runs; a tray that shows its own line leaves it out.
    QAction* Nedrakning = nullptr;
    QAction* Ovanu = nullptr;
    QAction* MikropausNu1 = nullptr;
    QAction* N1 = nullptr;
    QAction* Installningar = nullptr;
    QAction* Statistik = nullptr;
    QAction* Tips = nullptr;
    QAction* RastOnline = nullptr;
    QAction* N2 = nullptr;
    QAction* Om = nullptr;
    QAction* Avsluta = nullptr;
    std::unique_ptr<Periodtimer> Ikonloop;
    // Once, some seconds after start: is there a tray?
    std::unique_ptr<Periodtimer> Systemfaltskoll;
    QList<QIcon> Iconer; // 0 Aktiverad, 1 Avstängd, 2 blinking on red, 3 Manuell, 4 paused
    TIkondata ikondata;

    bool blinkfas = false;
    int ikonindex = -1; // -1: the program's own icon

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void byggMeny();
    void bytIkon();
    void meddelaAndring();
    void visaMeny();
    void menyfonster(void (Fonsterfabrik::*visa)());

    bool skapad_ = false;
    bool forstord_ = false;
    std::unique_ptr<historik::Inspelare> inspelare_;
};
