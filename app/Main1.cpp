#include "app/Main1.h"

#include "app/ikoner.h"
#include "catalogue/textklass.h"
#include "info/komponent.h"
#include "platform/aktivitetskalla.h"
#include "platform/avslut.h"
#include "platform/felrapport.h"
#include "platform/klocka.h"
#include "platform/ljud.h"
#include "platform/meddelanden.h"
#include "platform/skrivbord.h"
#include "platform/sokvag.h"
#include "platform/teckenkod.h"
#include "platform/tjanster.h"
#include "settings/globalaparametrar.h"

#include <QCloseEvent>
#include <QCursor>
#include <QFileInfo>
#include <QPainter>
#include <QPixmapCache>
#include <algorithm>
#include <cstdio>

TMainform* Mainform = nullptr;

namespace {

constexpr int kMusmeddelande = 1025;
constexpr int kTangentmeddelande = 1026;
constexpr long kMusRorelse = 512;

double nu() {
    return tjanster().klocka->nu();
}

using schema::ms;

const int kSystemfaltsvantan = 10'000;

// In 64 bits: 65 535 minutes (a hand-typed -1) are beyond an int of milliseconds.
qint64 timerintervall() {
    return qint64{iBruk(&TParametrar::intervall)} * 60'000;
}

double mikrotidIBruk() {
    return tid::minuter(iBruk(&TParametrar::mikrointervall));
}

double pausgransIBruk() {
    return tid::sekunder(iBruk(&TParametrar::mikrokanslighet));
}

QPixmap laddaModell(const QString& namn) {
    const QString fil = sokvag::hitta(QStringLiteral("modeller\\") + namn + QStringLiteral(".bmp"));
    QPixmap bild;
    if (QFileInfo(fil).isFile())
        bild = komponent::bmp(fil);
    if (bild.isNull()) {
        bild = QPixmap(80, 100);
        bild.fill(Qt::white);
    }
    return bild;
}

// Runs the steps that follow a window also when the window ends with an error.
template <class Visa, class Efter> void fonsterMedEfterarbete(Visa&& visa, Efter&& efter) {
    try {
        visa();
    } catch (...) {
        efter();
        throw;
    }
    efter();
}

} // namespace

void TIkondata::sattTips(const QString& text) {
    const QByteArray b = teckenkod::tillCp1252(text).left(static_cast<int>(sizeof tips) - 1);
    std::fill(std::begin(tips), std::end(tips), '\0');
    std::copy(b.begin(), b.end(), tips);
}

QString TIkondata::tipstext() const {
    return teckenkod::franCp1252(tips, qstrnlen(tips, sizeof tips));
}

TMainform::TMainform(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("Mainform"));
    setWindowTitle(QStringLiteral("Rastino"));
    setWindowIcon(ikoner::ikon(ikoner::Variant::Program));
    // The style caches its drawings per palette, and every break window brings palettes of its own:
    // with Qt's 10 MB default the cache would hold a day's windows. Redrawing a button costs less.
    QPixmapCache::setCacheLimit(1024); // kB

    MainTimer = tjanster().timers->skapa();
    MainTimer->sattHandlare([this] { felrapport::skyddat([this] { MainTimerTimer(); }); });
    Ikonloop = tjanster().timers->skapa();
    Ikonloop->sattIntervall(1000);
    Ikonloop->sattHandlare([this] { felrapport::skyddat([this] { IkonloopTimer(); }); });
    MikroCheckTimer = tjanster().timers->skapa();
    MikroCheckTimer->sattIntervall(4000);
    MikroCheckTimer->sattHandlare([this] { felrapport::skyddat([this] { MikroCheckTimerTimer(); }); });
    MikroCheckTimer->sattPa(true);
    Systemfaltskoll = tjanster().timers->skapa();
    Systemfaltskoll->sattIntervall(kSystemfaltsvantan);
    Systemfaltskoll->sattHandlare([this] { felrapport::skyddat([this] { SystemfaltskollTimer(); }); });

    Iconer = {ikoner::ikon(ikoner::Variant::Vanlig), ikoner::ikon(ikoner::Variant::Overstruken),
              ikoner::ikon(ikoner::Variant::RodBotten), ikoner::ikon(ikoner::Variant::RodMarkering)};
    Modeller = {laddaModell(QStringLiteral("Nicke")), laddaModell(QStringLiteral("Lotta"))};

    visaPopup = [](QMenu* meny) { meny->exec(QCursor::pos()); };
    byggMeny();
    Mainform = this;
}

TMainform::~TMainform() {
    FormDestroy();
    if (Mainform == this)
        Mainform = nullptr;
}

void TMainform::byggMeny() {
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    const auto post = [this](const char* namn, const QString& text, void (TMainform::*handlare)()) {
        QAction* a = PopupMenu1->addAction(text);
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
    Ovanu = post("Ovanu", QStringLiteral("&Öva nu"), &TMainform::OvanuClick);
    MikropausNu1 = post("MikropausNu1", QStringLiteral("Mikropaus Nu"), &TMainform::MikropausNu1Click);
    MikropausNu1->setVisible(false);
    N1 = separator("N1");
    Installningar = post("Installningar", QStringLiteral("&Inställningar"), &TMainform::InstallningarClick);
    Tips = post("Tips", QStringLiteral("&Tipsa En Vän"), &TMainform::TipsClick);
    RastOnline = post("RastOnline", QStringLiteral("Rastino &Online"), &TMainform::RastOnlineClick);
    N2 = separator("N2");
    Om = post("Om", QStringLiteral("&Om Rastino"), &TMainform::OmClick);
    Avsluta = post("Avsluta", QStringLiteral("Avsl&uta"), &TMainform::AvslutaClick);

    Aktiverad->setIcon(ikoner::rita(ikoner::Variant::Vanlig, 12));
    Manuell->setIcon(ikoner::rita(ikoner::Variant::RodMarkering, 12));
    Avstangd->setIcon(ikoner::rita(ikoner::Variant::Overstruken, 12));
    Ovanu->setIcon(ikoner::utropstecken(12));
}

// ---- Start-up and shutdown ----

void TMainform::FormCreate() {
    if (skapad_)
        return;
    skapad_ = true;
    hoppaover = false;
    uppstartklar = false;

    LasAntalMikrotexter();

    ikondata.storlek = 88;
    ikondata.fonster = static_cast<quintptr>(winId());
    ikondata.id = 1;
    ikondata.flaggor = 7;
    ikondata.meddelande = 1024;
    ikondata.ikon = windowIcon();
    ikondata.sattTips(QStringLiteral("Rastino"));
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

    if (!Parametrar.wizard) {
        AvstangdClick();
        fonsterMedEfterarbete([] { tjanster().fonster->visaUppstartwizard(); }, [this] { AktiveradClick(); });
    }
    if (Parametrar.showsplash)
        tjanster().fonster->visaSplash();

    MainTimer->sattIntervall(timerintervall());
    MainTimer->sattPa(true);
    const double t = nu();
    intensivstart = t;
    mikrotid = mikrotidIBruk();
    pausgrans = pausgransIBruk();
    tangenttid = t;
    mustid = t;
    ovningsstart = t;
    BeraknaOvningstid();

    startaAktivitet();
    uppstartklar = true;

    switch (Parametrar.mode) {
    case 0:
        AktiveradClick();
        break;
    case 1:
        ManuellClick();
        break;
    case 2:
        AvstangdClick();
        break;
    default:
        break;
    }
    if (Parametrar.mode == 2 &&
        ruta::fraga(QStringLiteral("Då Ni senast använde Rastino var programmet inaktiverat. \r\r"
                                   "Vill du aktivera Rastino igen?"),
                    this))
        AktiveradClick();
    if (!harAktivitet())
        ruta::upplysning(
            QStringLiteral("Rastino kan inte läsa av tangentbord och mus på det här skrivbordet. "
                           "Övningspauserna kommer därför efter klockan, och inga mikropauser "
                           "erbjuds."));
}

void TMainform::startaAktivitet() {
    Aktivitetskalla* aktivitet = tjanster().aktivitet;
    aktivitet->sattMottagare([this](int meddelande, long forsta, qint64 alder) {
        if (meddelande == kMusmeddelande)
            MusAktivitet(forsta, alder);
        else if (meddelande == kTangentmeddelande)
            TangentAktivitet(alder);
    });
    aktivitet->startaMus(ikondata.fonster, kMusmeddelande);
    aktivitet->startaTangentbord(ikondata.fonster, kTangentmeddelande);
    forraVagg = nu();
    forraMonoton = tjanster().klocka->monotonMs();
    tjanster().klocka->sattVidUppvaknande([this] { felrapport::skyddat([this] { tidshopp(::nu()); }); });
}

void TMainform::SystemfaltskollTimer() {
    Systemfaltskoll->sattPa(false);
    if (!tjanster().notisikon->iSystemfalt())
        ruta::upplysning(QStringLiteral("Rastino hittar inget systemfält att visa sin ikon och meny i. "
                                        "Pauserna kommer ändå. Ett systemfält ger till exempel tillägget "
                                        "AppIndicator i GNOME; ikonen visas där så snart det finns."));
}

void TMainform::FormDestroy() {
    if (forstord_ || !skapad_)
        return;
    forstord_ = true;
    ikondata.flaggor = 0;
    tjanster().notisikon->taBort();
    tjanster().aktivitet->stoppaMus();
    tjanster().aktivitet->stoppaTangentbord();
    tjanster().aktivitet->sattMottagare(nullptr);
    tjanster().klocka->sattVidUppvaknande(nullptr);
}

void TMainform::closeEvent(QCloseEvent* e) {
    // The main window is never closed, only hidden; the program runs on.
    e->ignore();
    hide();
}

void TMainform::AvslutaClick() {
    avslut::begar();
}

// ---- Modes ----

void TMainform::lagesbyte(int ikon, bool manuell) {
    Ikonloop->sattPa(false);
    sattIkon(ikon);
    if (lageavstangd)
        ovningsstart = nu();
    lagemanuell = manuell;
    lageavstangd = false;
    MikroCheckTimer->sattPa(true);
    MainTimer->sattIntervall(timerintervall());
    intensivstart = nu();
    MainTimer->sattPa(true);
    uppdateraTips(nu());
    SparaInstallningar();
}

void TMainform::AktiveradClick() {
    lagesbyte(0, false);
}

void TMainform::ManuellClick() {
    lagesbyte(3, true);
}

void TMainform::AvstangdClick() {
    Ikonloop->sattPa(false);
    sattIkon(1);
    lagemanuell = false;
    lageavstangd = true;
    MainTimer->sattPa(false);
    MikroCheckTimer->sattPa(false);
    ovningsvantan_.slapp();
    mikrovantan_.slapp();
    uppdateraTips(nu());
    SparaInstallningar();
}

// ---- Activity ----

void TMainform::MusAktivitet(long forstaParameter, qint64 alderMs) {
    if (forstaParameter != kMusRorelse)
        mustid = nu() - tid::millisekunder(static_cast<double>(alderMs));
}

void TMainform::TangentAktivitet(qint64 alderMs) {
    tangenttid = nu() - tid::millisekunder(static_cast<double>(alderMs));
}

bool TMainform::harAktivitet() const {
    return tjanster().aktivitet->sort() != Aktivitetssort::Ingen;
}

void TMainform::lasTomgang(double t) {
    if (const std::optional<qint64> vila = tjanster().aktivitet->tomgangMs()) {
        mustid = t - tid::millisekunder(static_cast<double>(*vila));
        tangenttid = mustid;
    }
}

void TMainform::lasSenaste(double t) {
    Aktivitetskalla* aktivitet = tjanster().aktivitet;
    if (const std::optional<qint64> ms = aktivitet->sedanMs(Inmatning::Mus))
        mustid = t - tid::millisekunder(static_cast<double>(*ms));
    if (const std::optional<qint64> ms = aktivitet->sedanMs(Inmatning::Tangent))
        tangenttid = t - tid::millisekunder(static_cast<double>(*ms));
}

void TMainform::tidshopp(double t) {
    const qint64 monoton = tjanster().klocka->monotonMs();
    const qint64 hopp = schema::tidshopp(forraVagg, t, forraMonoton, monoton);
    forraVagg = t;
    forraMonoton = monoton;
    const schema::Hopp sort = schema::hoppsort(hopp);
    if (sort == schema::Hopp::Inget)
        return;
    // Time without input: a natural pause, and after more than 4 minutes a new exercise interval.
    intensivstart = t;
    mustid = std::min(mustid, t);
    tangenttid = std::min(tangenttid, t);
    if (sort == schema::Hopp::Kort) {
        // The timer did not count the jump: the countdown follows it.
        ovningsstart += tid::millisekunder(static_cast<double>(hopp));
        return;
    }
    ovningsstart = t;
    if (MainTimer->pa()) {
        MainTimer->sattPa(false);
        MainTimer->sattPa(true);
    }
}

bool TMainform::tomgangsregel(double t) const {
    return harAktivitet() && Parametrar.timertyp && schema::tomgang(t, mustid, tangenttid);
}

// ---- The exercise timer and the series ----

void TMainform::ateraktivera() {
    ovningsvantan_.slapp();
    MainTimer->sattIntervall(timerintervall());
    if (!lageavstangd) {
        MikroCheckTimer->sattPa(true);
        MainTimer->sattPa(true);
    }
}

bool TMainform::hallsTillbaka(schema::Vantan& vantan, double t) {
    // The desktop is asked only here, when a break is due or waits.
    const auto upptagen = [] {
        Skrivbord& s = skrivbord();
        return Parametrar.vantahelskarm && (s.helskarm() || s.storEj());
    };
    return vantan.haller(ms(t), upptagen());
}

void TMainform::MainTimerTimer() {
    const double t = nu();
    lasTomgang(t);
    lasSenaste(t);
    if (tomgangsregel(t)) {
        ovningsvantan_.slapp();
        intensivstart = t;
        ovningsstart = t;
        return;
    }
    if (hallsTillbaka(ovningsvantan_, t)) {
        // The micro-pause check looks again; the exercise timer waits with it.
        MainTimer->sattPa(false);
        return;
    }
    kommerOvning();
}

void TMainform::kommerOvning() {
    MainTimer->sattPa(false);
    Ovanu->setEnabled(false);
    MikroCheckTimer->sattPa(false);

    if (Parametrar.varningsfonster || lagemanuell) {
        const bool stannakvar = lagemanuell;
        if (lagemanuell)
            Ikonloop->sattPa(true);
        tjanster().fonster->visaBlinkfonster(stannakvar);
        // "Avsluta" from the menu while the pre-warning showed: no series, nothing chosen or saved.
        if (avslut::begart())
            return;
    } else if (Parametrar.signal) {
        Ljud* ljud = tjanster().ljud;
        ljud->pip();
        tjanster().klocka->sov(400);
        ljud->pip();
        tjanster().klocka->sov(100);
        ljud->pip();
    }

    if (!hoppaover) {
        OvanuClick();
        return;
    }
    MenyPa();
    intensivstart = nu();
    ovningsstart = intensivstart;
    ateraktivera();
    hoppaover = false;
    if (lagemanuell) {
        Ikonloop->sattPa(false);
        sattIkon(3);
    }
}

void TMainform::OvanuClick() {
    avbrytserie = false;
    MikroCheckTimer->sattPa(false);
    MainTimer->sattPa(false);
    MenyAv();

    quint16 antal = 0;
    for (;;) {
        ++antal;
        const quint16 film = Katalog->ValjNastaFilm(modellIBruk());
        if (film == 0) {
            ruta::upplysning(
                QStringLiteral("Inga övningar kan visas just nu. Välj övningar under Inställningar."));
            if (lagemanuell) {
                Ikonloop->sattPa(false);
                sattIkon(3);
            }
            break;
        }
        Parametrar.Nuvarandeovning = film;
        fonsterMedEfterarbete([] { tjanster().fonster->visaOvningsfonster(); },
                              [this] {
                                  if (lagemanuell) {
                                      Ikonloop->sattPa(false);
                                      sattIkon(3);
                                  }
                                  SparaInstallningar();
                              });
        // A stored count of 0 (never accepted by the settings dialog) gives one window, not 65 536.
        if (antal >= Parametrar.antalpergang || avbrytserie || avslut::begart())
            break;
    }

    MenyPa();
    intensivstart = nu();
    ovningsstart = intensivstart;
    ateraktivera();
}

void TMainform::InstallningarClick() {
    MainTimer->sattPa(false);
    MikroCheckTimer->sattPa(false);
    MenyAv();
    fonsterMedEfterarbete([] { tjanster().fonster->visaInstallningar(); },
                          [this] {
                              MenyPa();
                              MainTimer->sattIntervall(timerintervall());
                              mikrotid = mikrotidIBruk();
                              pausgrans = pausgransIBruk();
                          });
    ovningsstart = nu();
    intensivstart = ovningsstart;
    BeraknaOvningstid();
    ateraktivera();
}

void TMainform::HoppaOver() {
    hoppaover = true;
}

void TMainform::BeraknaOvningstid() {
    ovningstid = tid::minuter(iBruk(&TParametrar::intervall));
}

void TMainform::MenyAv() {
    for (QAction* a : {Ovanu, Installningar, Tips, RastOnline, Om})
        a->setEnabled(false);
}

void TMainform::MenyPa() {
    for (QAction* a : {Ovanu, Installningar, Tips, RastOnline, Om})
        a->setEnabled(true);
}

// ---- Tray ----

void TMainform::sattIkon(int index) {
    ikonindex = index;
    setWindowIcon(Iconer.at(index));
    ikondata.ikon = Iconer.at(index);
    andraIkon();
}

void TMainform::uppdateraTips(double t) {
    if (!tjanster().notisikon->exporterad())
        return;
    ikondata.sattTips(Ovanu->isEnabled() && !lageavstangd ? nedrakning(t) : QStringLiteral("Rastino"));
    andraIkon();
}

void TMainform::andraIkon() {
    tjanster().notisikon->byt(ikondata.ikon, ikondata.tipstext());
}

QString TMainform::nedrakning(double t) const {
    return schema::nedrakning(t, ovningsstart, ovningstid);
}

void TMainform::visaMeny() {
    if (visaPopup)
        visaPopup(PopupMenu1);
}

void TMainform::IkonMeddelande(Ikonhandelse h) {
    const bool knapp = h == Ikonhandelse::VansterNer || h == Ikonhandelse::HogerNer;
    if (knapp && (uppstartklar || !Parametrar.showsplash))
        visaMeny();
    if (h == Ikonhandelse::Rorelse) {
        if (Ovanu->isEnabled() && !lageavstangd) {
            ikondata.sattTips(nedrakning(nu()));
            andraIkon();
        }
        return;
    }
    ikondata.sattTips(QStringLiteral("Rastino"));
    andraIkon();
}

void TMainform::IkonloopTimer() {
    sattIkon(blinkfas ? 2 : 3);
    blinkfas = !blinkfas;
}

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

// ---- Micro-pauses ----

void TMainform::MikroCheckTimerTimer() {
    const double t = nu();
    tidshopp(t);
    lasTomgang(t);
    lasSenaste(t);
    uppdateraTips(t);
    if (tomgangsregel(t)) {
        MainTimer->sattPa(false);
        if (!lageavstangd)
            MainTimer->sattPa(true);
        intensivstart = t;
        ovningsstart = t;
        ovningsvantan_.slapp();
    }
    if (t < intensivstart) {
        intensivstart = t;
        mustid = t;
        tangenttid = t;
    }
    if (ovningsvantan_.pagar() && !hallsTillbaka(ovningsvantan_, t)) {
        kommerOvning();
        return;
    }
    const schema::Mikrobeslut beslut = schema::mikrobeslut({.mus = Parametrar.muskontroll,
                                                            .tangent = Parametrar.keykontroll,
                                                            .aktivitet = harAktivitet(),
                                                            .nu = t,
                                                            .mustid = mustid,
                                                            .tangenttid = tangenttid,
                                                            .intensivstart = intensivstart,
                                                            .ovningsstart = ovningsstart,
                                                            .ovningstid = ovningstid,
                                                            .mikrotid = mikrotid,
                                                            .pausgrans = pausgrans});
    if (beslut == schema::Mikrobeslut::Vila)
        intensivstart = t;
    if (beslut == schema::Mikrobeslut::Dags) {
        if (hallsTillbaka(mikrovantan_, t))
            return;
        MikroCheckTimer->sattPa(false);
        Ovanu->setEnabled(false);
        fonsterMedEfterarbete([] { tjanster().fonster->visaMikropaus(); },
                              [this] {
                                  Ovanu->setEnabled(true);
                                  intensivstart = nu();
                                  if (!lageavstangd)
                                      MikroCheckTimer->sattPa(true);
                              });
    } else {
        mikrovantan_.slapp();
    }
}

void TMainform::MikropausNu1Click() {
    tjanster().fonster->visaMikropaus();
}
