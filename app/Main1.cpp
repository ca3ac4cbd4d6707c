/*
 * Builds the tray icon and its popup menu and connects them to the break scheduler `schema`. Menu
 * choices and timer ticks come in through felrapport::skyddat and mostly end in a call on the
 * scheduler, which answers through the overridden tray methods; these update the menu or
 * `ikondata` and then tell `tillstandAndrat`. The constructor makes timers, icons and menu,
 * FormCreate then brings up the tray and starts the scheduler, and FormDestroy takes this down
 * once. Icon and tooltip are written to `ikondata` first and pushed to the tray from there by
 * bytIkon.
 */
#include "app/Main1.h"

#include "core/fonsterfabrik.h"
#include "core/globalaparametrar.h"
#include "core/klocka.h"
#include "core/teckenkod.h"
#include "core/tjanster.h"
#include "fonsterkit/ikoner.h"
#include "platform/avslut.h"
#include "platform/felrapport.h"
#include "platform/meddelanden.h"

#include <QCloseEvent>
#include <QCursor>
#include <QPixmapCache>
#include <algorithm>
#include <cstdio>

namespace {

// Milliseconds: the tray is looked for ten seconds after FormCreate starts the check, so one that
// comes up a little later than the program is not reported as absent.
const int kSystemfaltsvantan = 10'000;

} // namespace

void TIkondata::sattTips(const QString& text) {
    // Cut after the conversion, because the limit counts bytes and not characters; the 64th byte
    // is left for the terminating zero.
    const QByteArray b = teckenkod::tillCp1252(text).left(static_cast<int>(sizeof tips) - 1);
    // Clears the whole field first, or the tail of a longer earlier text would remain: "Rastino"
    // fills 7 bytes and leaves 57 zeros.
    std::fill(std::begin(tips), std::end(tips), '\0');
    std::copy(b.begin(), b.end(), tips);
}

// Reads the text back from the record, so the tray gets it as cut and converted by sattTips.
QString TIkondata::tipstext() const {
    return teckenkod::franCp1252(tips, qstrnlen(tips, sizeof tips));
}

// `schema` receives this window as its tray before the menu pointers, timers and icons declared
// after it are initialised. The scheduler's constructor may therefore keep the reference but not
// call through it.
TMainform::TMainform(QWidget* parent)
    : QWidget(parent)
    , schema(tjanster(), *this, omgivning) {
    setObjectName(QStringLiteral("Mainform"));
    setWindowTitle(QStringLiteral("Rastino"));
    setWindowIcon(ikoner::ikon(ikoner::Variant::Program));
    // The style caches its drawings per palette, and every break window brings palettes of its own:
    // with Qt's 10 MB default the cache would hold a day's windows. Redrawing a button costs less.
    QPixmapCache::setCacheLimit(1024); // kB

    // Made here but left off; blinka switches it on and off, one tick a second.
    Ikonloop = tjanster().timers->skapa();
    Ikonloop->sattIntervall(1000);
    Ikonloop->sattHandlare([this] { felrapport::skyddat([this] { IkonloopTimer(); }); });
    Systemfaltskoll = tjanster().timers->skapa();
    Systemfaltskoll->sattIntervall(kSystemfaltsvantan);
    Systemfaltskoll->sattHandlare([this] { felrapport::skyddat([this] { SystemfaltskollTimer(); }); });

    // The order is the index that sattIkon takes: IkonloopTimer alternates between 2 and 3, and
    // blinka hands number 2 to the tray.
    Iconer = {ikoner::ikon(ikoner::Variant::Vanlig), ikoner::ikon(ikoner::Variant::Overstruken),
              ikoner::ikon(ikoner::Variant::RodBotten), ikoner::ikon(ikoner::Variant::RodMarkering),
              ikoner::ikon(ikoner::Variant::Pausad)};

    // At the point a host gave for the click, else at the pointer.
    visaPopup = [](QMenu* meny) { meny->exec(tjanster().notisikon->klickpunkt().value_or(QCursor::pos())); };
    byggMeny();
}

TMainform::~TMainform() {
    FormDestroy();
}

// The order of the calls is the order of the items in the menu. The menus own their actions, so
// the plain pointers stay valid as long as the window; MenyAv, visaPaus and the others use them
// without a null check, so this must have run before them.
void TMainform::byggMeny() {
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // A screen reader says whose menu opened: it has no title of its own.
    PopupMenu1->setAccessibleName(QStringLiteral("Rastino"));
    // Adds an item to the given menu, or to PopupMenu1 when none is given. A null handler leaves
    // the item without a connection.
    const auto post = [this](const char* namn, const QString& text, void (TMainform::*handlare)(),
                             QMenu* meny = nullptr) {
        QAction* a = (meny ? meny : PopupMenu1)->addAction(text);
        a->setObjectName(QString::fromLatin1(namn));
        if (handlare)
            connect(a, &QAction::triggered, this,
                    [this, handlare] { felrapport::skyddat([&] { (this->*handlare)(); }); });
        return a;
    };
    const auto separator = [this](const char* namn) {
        QAction* a = PopupMenu1->addSeparator();
        a->setObjectName(QString::fromLatin1(namn));
        return a;
    };
    Aktiverad = post("Aktiverad", QStringLiteral("&Aktiverad"), &TMainform::AktiveradClick);
    Manuell = post("Manuell", QStringLiteral("&Manuell"), &TMainform::ManuellClick);
    Avstangd = post("Avstangd", QStringLiteral("A&vstängd"), &TMainform::AvstangdClick);
    // QMenu::addMenu takes no ownership of a submenu, so PopupMenu1 is given as parent and deletes
    // it.
    Pausameny = new QMenu(QStringLiteral("&Pausa"), PopupMenu1);
    Pausameny->setObjectName(QStringLiteral("Pausameny"));
    Pausameny->setAccessibleName(QStringLiteral("Pausa"));
    Pausa = PopupMenu1->addMenu(Pausameny);
    Pausa->setObjectName(QStringLiteral("Pausa"));
    Paus30 = post("Paus30", QStringLiteral("30 minuter"), &TMainform::Paus30Click, Pausameny);
    Paus60 = post("Paus60", QStringLiteral("1 timme"), &TMainform::Paus60Click, Pausameny);
    Paus120 = post("Paus120", QStringLiteral("2 timmar"), &TMainform::Paus120Click, Pausameny);
    PausDagen = post("PausDagen", QStringLiteral("Resten av dagen"), &TMainform::PausDagenClick, Pausameny);
    N3 = Pausameny->addSeparator();
    N3->setObjectName(QStringLiteral("N3"));
    SkjutUpp = post("SkjutUpp", QStringLiteral("Skjut upp nästa övning 10 minuter"),
                    &TMainform::SkjutUppClick, Pausameny);
    Fortsatt = post("Fortsatt", QStringLiteral("Fortsätt nu"), &TMainform::FortsattClick, Pausameny);
    // visaPaus shows it while a pause runs. Its visibility is also what the remote Resume goes by
    // to tell whether there is a pause to end.
    Fortsatt->setVisible(false);
    Ovanu = post("Ovanu", QStringLiteral("&Öva nu"), &TMainform::OvanuClick);
    MikropausNu1 = post("MikropausNu1", QStringLiteral("Mikropaus Nu"), &TMainform::MikropausNu1Click);
    MikropausNu1->setVisible(false);
    N1 = separator("N1");
    Installningar = post("Installningar", QStringLiteral("&Inställningar"), &TMainform::InstallningarClick);
    Statistik = post("Statistik", QStringLiteral("&Statistik"), &TMainform::StatistikClick);
    Tips = post("Tips", QStringLiteral("&Tipsa En Vän"), &TMainform::TipsClick);
    RastOnline = post("RastOnline", QStringLiteral("Rastino &Online"), &TMainform::RastOnlineClick);
    N2 = separator("N2");
    Om = post("Om", QStringLiteral("&Om Rastino"), &TMainform::OmClick);
    Avsluta = post("Avsluta", QStringLiteral("Avsl&uta"), &TMainform::AvslutaClick);

    Aktiverad->setIcon(ikoner::rita(ikoner::Variant::Vanlig, 12));
    Manuell->setIcon(ikoner::rita(ikoner::Variant::RodMarkering, 12));
    Avstangd->setIcon(ikoner::rita(ikoner::Variant::Overstruken, 12));
    Ovanu->setIcon(ikoner::utropstecken(12));
    Pausa->setIcon(ikoner::rita(ikoner::Variant::Pausad, 12));

    // Above the Part's items, shown only during a pause; it informs and cannot be chosen.
    Nedrakning = new QAction(PopupMenu1);
    Nedrakning->setObjectName(QStringLiteral("Nedrakning"));
    Nedrakning->setProperty("nedrakning", true);
    Nedrakning->setEnabled(false);
    Nedrakning->setVisible(false);
    // Placed last because its position is given relative to Aktiverad, which must already be in
    // the menu.
    PopupMenu1->insertAction(Aktiverad, Nedrakning);
}

// ---- Start-up and shutdown ----

void TMainform::FormCreate() {
    if (skapad_)
        return;
    // Set before the work begins, so that a second call returns at once and FormDestroy still
    // removes the icon when the start-up ends part-way.
    skapad_ = true;
    schema.hoppaover = false;
    // While this is false and the splash is switched on, IkonMeddelande opens no menu.
    uppstartklar = false;

    LasAntalMikrotexter();

    ikondata.storlek = 88;
    // winId creates the native window although it is not shown; the same handle is passed to
    // startaAktivitet below.
    ikondata.fonster = static_cast<quintptr>(winId());
    ikondata.id = 1;
    ikondata.flaggor = 7;
    ikondata.meddelande = 1024;
    ikondata.ikon = windowIcon();
    ikondata.sattTips(QStringLiteral("Rastino"));
    // Handler and menu are in place before the icon is added, so that the first click finds both.
    tjanster().notisikon->sattHandlare(
        [this](Ikonhandelse h) { felrapport::skyddat([&] { IkonMeddelande(h); }); });
    tjanster().notisikon->sattMeny(PopupMenu1);
    tjanster().notisikon->laggTill(ikondata.ikon, ikondata.tipstext());
    Systemfaltskoll->sattPa(true);

    SkapaGlobala();
    try {
        LasInstallningar();
    } catch (const std::exception& e) {
        // Settings that cannot be read end the program, with one line that names the file and the
        // value, and a failing exit code for the session manager or script that started it. Nothing
        // else of the start-up runs: a mode operation would save the half-read settings over the
        // user's.
        std::fprintf(stderr, "Rastino: %s\n", e.what());
        avslut::begar(1);
        return;
    }

    // The history is optional. Without it `inspelare_` stays null and the scheduler keeps no
    // pointer to a recorder; with it the scheduler borrows the object, which this window owns.
    if (tjanster().historik) {
        inspelare_ = std::make_unique<historik::Inspelare>([] { return tjanster().klocka->lokalNu(); },
                                                           tjanster().historik);
        inspelare_->rensa();
        schema.inspelare = inspelare_.get();
    }

    // The breaks are switched off while the first-run wizard is open, and switched on when it
    // returns.
    if (!Parametrar.wizard) {
        AvstangdClick();
        // Aktiverad follows the wizard also when the wizard ends with an error.
        try {
            tjanster().fonster->visaUppstartwizard();
        } catch (...) {
            AktiveradClick();
            throw;
        }
        AktiveradClick();
    }
    if (Parametrar.showsplash)
        tjanster().fonster->visaSplash();

    schema.starta();
    schema.startaAktivitet(ikondata.fonster);
    uppstartklar = true;

    // Comes before the question below, which depends on the mode and on whether a pause is still
    // running. Mode 2 is the switched-off one; answering no leaves it as it is.
    schema.aterstallLage();
    // A pause that goes on across the restart is the user's choice: nothing to ask.
    if (Parametrar.mode == 2 && !schema.pausad() &&
        ruta::fraga(QStringLiteral("Då Ni senast använde Rastino var programmet inaktiverat. \r\r"
                                   "Vill du aktivera Rastino igen?"),
                    this))
        AktiveradClick();
    if (!schema.harAktivitet())
        ruta::upplysning(
            QStringLiteral("Rastino kan inte läsa av tangentbord och mus på det här skrivbordet. "
                           "Övningspauserna kommer därför efter klockan, och inga mikropauser "
                           "erbjuds."));
}

void TMainform::SystemfaltskollTimer() {
    // Switched off before the notice, so that the check runs once and no further tick arrives
    // while the notice is open.
    Systemfaltskoll->sattPa(false);
    if (!tjanster().notisikon->iSystemfalt())
        ruta::upplysning(QStringLiteral("Rastino hittar inget systemfält att visa sin ikon och meny i. "
                                        "Pauserna kommer ändå. Ett systemfält ger till exempel tillägget "
                                        "AppIndicator i GNOME; ikonen visas där så snart det finns."));
}

// Called by main after the event loop and again by the destructor; `forstord_` makes the second
// call do nothing. If FormCreate never ran there is no icon to remove.
void TMainform::FormDestroy() {
    if (forstord_ || !skapad_)
        return;
    forstord_ = true;
    ikondata.flaggor = 0;
    tjanster().notisikon->taBort();
    schema.stoppaAktivitet();
    // The scheduler's borrowed pointer is cleared before the recorder is freed, or it would be
    // left dangling.
    schema.inspelare = nullptr;
    inspelare_.reset();
}

void TMainform::closeEvent(QCloseEvent* e) {
    // The main window is never closed, only hidden; the program runs on.
    e->ignore();
    hide();
}

// This is a request, not the end itself: main calls FormDestroy when the event loop has returned,
// and takes the exit code from avslut if the loop's own is 0.
void TMainform::AvslutaClick() {
    avslut::begar();
}

// ---- The scheduler's handlers ----

void TMainform::AktiveradClick() {
    // The argument selects manual mode: false here, true in ManuellClick. FormCreate also comes
    // this way, after the wizard and after a yes to its question.
    schema.aktivera(false);
}

void TMainform::ManuellClick() {
    schema.aktivera(true);
}

void TMainform::AvstangdClick() {
    schema.avstang();
}

// The four pause items hand over a choice, and the scheduler works out the end. The remote Pause
// has a length in seconds instead and calls pausaTill with a finished moment.
void TMainform::Paus30Click() {
    schema.pausa(arbetstid::Pausval::Halvtimme);
}

void TMainform::Paus60Click() {
    schema.pausa(arbetstid::Pausval::Timme);
}

void TMainform::Paus120Click() {
    schema.pausa(arbetstid::Pausval::TvaTimmar);
}

void TMainform::PausDagenClick() {
    schema.pausa(arbetstid::Pausval::RestenAvDagen);
}

// Uses the scheduler's default length, 10 minutes by the menu text; the remote Postpone passes its
// own in milliseconds.
void TMainform::SkjutUppClick() {
    schema.skjutUpp();
}

void TMainform::FortsattClick() {
    schema.fortsatt();
}

void TMainform::MainTimerTimer() {
    schema.MainTimerTimer();
}

void TMainform::OvanuClick() {
    schema.serie();
}

void TMainform::InstallningarClick() {
    schema.installningar();
}

void TMainform::HoppaOver() {
    schema.HoppaOver();
}

void TMainform::BeraknaOvningstid() {
    schema.BeraknaOvningstid();
}

void TMainform::MikroCheckTimerTimer() {
    schema.MikroCheckTimerTimer();
}

void TMainform::MikropausNu1Click() {
    // Passes a function and not a number, so that the window can ask again for the time since the
    // last key while it is open.
    tjanster().fonster->visaMikropaus([this] { return schema.sedanTangentMs(); });
}

// ---- Tray and menu ----

void TMainform::MenyAv() {
    // The modes, Pausa and Avsluta stay usable while a window is open. A disabled Ovanu also
    // serves as a sign elsewhere: it stops the countdown in the tooltip and makes the remote
    // interface refuse to open a break.
    for (QAction* a : {Ovanu, Installningar, Statistik, Tips, RastOnline, Om})
        a->setEnabled(false);
    meddelaAndring();
}

// Keeps no count, so one call undoes several MenyAv, and it enables Ovanu even if sattOvanu had
// switched it off.
void TMainform::MenyPa() {
    for (QAction* a : {Ovanu, Installningar, Statistik, Tips, RastOnline, Om})
        a->setEnabled(true);
    meddelaAndring();
}

void TMainform::sattOvanu(bool pa) {
    Ovanu->setEnabled(pa);
    meddelaAndring();
}

// Signals in two ways: the timer swaps the icon itself, and the tray is told to ask for attention.
// Switching off leaves the icon of the last tick in place, so a caller that wants another must
// call sattIkon.
void TMainform::blinka(bool pa) {
    Ikonloop->sattPa(pa);
    tjanster().notisikon->sattUppmarksamhet(pa, Iconer.at(2));
}

// An empty text means that no pause runs and hides both items; "Pausad till 14:30" shows the line
// and lets the user choose Fortsatt.
void TMainform::visaPaus(const QString& text) {
    Nedrakning->setText(text);
    Nedrakning->setVisible(!text.isEmpty());
    Fortsatt->setVisible(!text.isEmpty());
    meddelaAndring();
}

// The index must be 0 to 4, since QList::at does not accept others; the -1 in `ikonindex` is a
// start value and not a valid argument.
void TMainform::sattIkon(int index) {
    ikonindex = index;
    setWindowIcon(Iconer.at(index));
    ikondata.ikon = Iconer.at(index);
    bytIkon();
    meddelaAndring();
}

void TMainform::uppdateraTips(double t) {
    // Comes before the return below, so that listeners hear of the change also with a tray that
    // needs no pushed tooltip. There the text is refreshed in IkonMeddelande when the pointer
    // moves over the icon.
    meddelaAndring();
    if (!tjanster().notisikon->exporterad())
        return;
    ikondata.sattTips(Ovanu->isEnabled() && schema.visarNedrakning() ? nedrakning(t)
                                                                     : QStringLiteral("Rastino"));
    bytIkon();
}

void TMainform::meddelaAndring() {
    if (tillstandAndrat)
        tillstandAndrat();
}

void TMainform::bytIkon() {
    tjanster().notisikon->byt(ikondata.ikon, ikondata.tipstext());
}

QString TMainform::nedrakning(double t) const {
    return schema.nedrakning(t);
}

void TMainform::visaMeny() {
    if (visaPopup)
        visaPopup(PopupMenu1);
}

void TMainform::IkonMeddelande(Ikonhandelse h) {
    const bool knapp = h == Ikonhandelse::VansterNer || h == Ikonhandelse::HogerNer;
    // With the splash switched on, clicks are ignored until the start-up is done; with it off they
    // are taken at once. visaMeny returns when the menu has closed, so the tooltip below is reset
    // after that.
    if (knapp && (uppstartklar || !Parametrar.showsplash))
        visaMeny();
    if (h == Ikonhandelse::Rorelse) {
        if (Ovanu->isEnabled() && schema.visarNedrakning()) {
            ikondata.sattTips(nedrakning(schema.nu()));
            bytIkon();
        }
        return;
    }
    ikondata.sattTips(QStringLiteral("Rastino"));
    bytIkon();
}

// `blinkfas` starts false, so the first tick shows icon 3, the next icon 2, and so on. The phase
// is kept when the blinking stops.
void TMainform::IkonloopTimer() {
    sattIkon(blinkfas ? 2 : 3);
    blinkfas = !blinkfas;
}

// Holds the menu items off while the window is open. This relies on the factory method returning
// only when its window has closed.
void TMainform::menyfonster(void (Fonsterfabrik::*visa)()) {
    MenyAv();
    (tjanster().fonster->*visa)();
    MenyPa();
}

void TMainform::TipsClick() {
    menyfonster(&Fonsterfabrik::visaTipsa);
}

void TMainform::RastOnlineClick() {
    menyfonster(&Fonsterfabrik::visaOnline);
}

void TMainform::OmClick() {
    menyfonster(&Fonsterfabrik::visaOm);
}

// With no history `inspelare_` is null and the window opens all the same.
void TMainform::StatistikClick() {
    // The hour under way counts in the window too.
    if (inspelare_)
        inspelare_->skrivTimmen();
    menyfonster(&Fonsterfabrik::visaStatistik);
}
