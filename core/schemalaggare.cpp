#include "core/schemalaggare.h"

#include "core/fonsterfabrik.h"
#include "core/globalaparametrar.h"
#include "core/historik.h"
#include "core/klocka.h"
#include "core/ljud.h"
#include "core/textklass.h"
#include "core/tjanster.h"

#include <algorithm>

namespace {

using schema::ms;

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

double fore(double nu, qint64 alderMs) {
    return nu - tid::millisekunder(static_cast<double>(alderMs));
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

const char* lagenamn(bool avstangd, bool manuell) {
    return avstangd ? "avstangd" : manuell ? "manuell" : "aktiverad";
}

const char* upptagenNamn(Upptagen u) {
    return u == Upptagen::Helskarm ? "helskarm" : u == Upptagen::StorEj ? "storej" : "samtal";
}

// Counts a window of the scheduler as open for its life.
struct Oppet {
    explicit Oppet(int& n)
        : n_(n) {
        ++n_;
    }
    ~Oppet() { --n_; }
    Oppet(const Oppet&) = delete;
    Oppet& operator=(const Oppet&) = delete;
    int& n_;
};

} // namespace

Schemalaggare::Schemalaggare(const Tjanster& tjanster, Schemasystemfalt& systemfalt,
                             Schemaomgivning& omgivning)
    : tjanster_(tjanster)
    , systemfalt_(systemfalt)
    , omgivning_(omgivning) {
    MainTimer = tjanster_.timers->skapa();
    MainTimer->sattHandlare([this] { omgivning_.skyddat([this] { MainTimerTimer(); }); });
    MikroCheckTimer = tjanster_.timers->skapa();
    MikroCheckTimer->sattIntervall(4000);
    MikroCheckTimer->sattHandlare([this] { omgivning_.skyddat([this] { MikroCheckTimerTimer(); }); });
    MikroCheckTimer->sattPa(true);
    Grindtimer = tjanster_.timers->skapa();
    Grindtimer->sattHandlare([this] { omgivning_.skyddat([this] { provaGrind(); }); });
}

Schemalaggare::~Schemalaggare() = default;

double Schemalaggare::nu() const {
    return tjanster_.klocka->nu();
}

QDateTime Schemalaggare::lokalNu() const {
    return tjanster_.klocka->lokalNu();
}

void Schemalaggare::sattKlockorna() {
    // The check has not looked at the clocks while the timers rested: the time since is no jump.
    forraVagg = nu();
    forraMonoton = tjanster_.klocka->monotonMs();
}

void Schemalaggare::nyttIntervall(double t) {
    ovningsstart = t;
    uppskjutning = 0;
}

// ---- Start-up ----

void Schemalaggare::starta() {
    MainTimer->sattIntervall(timerintervall());
    MainTimer->sattPa(true);
    const double t = nu();
    intensivstart = t;
    mikrotid = mikrotidIBruk();
    pausgrans = pausgransIBruk();
    tangenttid = t;
    mustid = t;
    nyttIntervall(t);
    BeraknaOvningstid();
}

void Schemalaggare::startaAktivitet(std::uintptr_t fonster) {
    Aktivitetskalla* aktivitet = tjanster_.aktivitet;
    aktivitet->startaInmatning(fonster, [this](Inmatning slag, qint64 alder) { inmatning(slag, alder); });
    forraVagg = nu();
    forraMonoton = tjanster_.klocka->monotonMs();
    // A pause that ended during the sleep ends at once.
    tjanster_.klocka->sattVidUppvaknande([this] {
        omgivning_.skyddat([this] {
            tidshopp(nu());
            provaGrind();
        });
    });
}

void Schemalaggare::stoppaAktivitet() {
    tjanster_.aktivitet->stoppaMus();
    tjanster_.aktivitet->stoppaTangentbord();
    tjanster_.aktivitet->sattMottagare(nullptr);
    tjanster_.klocka->sattVidUppvaknande(nullptr);
}

// ---- Modes ----

void Schemalaggare::aktivera(bool manuell) {
    systemfalt_.blinka(false);
    // Leaving a pause is leaving Avstängd: a fresh interval.
    const bool franVila = lageavstangd || pausad();
    slutaPausa();
    systemfalt_.sattIkon(manuell ? 3 : 0);
    if (franVila) {
        nyttIntervall(nu());
        sattKlockorna();
    }
    if (inspelare && (lageavstangd || lagemanuell != manuell))
        inspelare->lage(QString::fromLatin1(lagenamn(false, manuell)));
    lagemanuell = manuell;
    lageavstangd = false;
    lasGrind(lokalNu());
    MikroCheckTimer->sattPa(!vilar());
    // A postponed exercise stays postponed between Aktiverad and Manuell.
    if (uppskjutning == 0)
        MainTimer->sattIntervall(timerintervall());
    intensivstart = nu();
    MainTimer->sattPa(!vilar());
    systemfalt_.uppdateraTips(nu());
    SparaInstallningar();
}

void Schemalaggare::avstang() {
    systemfalt_.blinka(false);
    slutaPausa();
    lasGrind(lokalNu());
    systemfalt_.sattIkon(1);
    if (inspelare && !lageavstangd)
        inspelare->lage(QString::fromLatin1(lagenamn(true, false)));
    lagemanuell = false;
    lageavstangd = true;
    MainTimer->sattPa(false);
    MikroCheckTimer->sattPa(false);
    slapp(ovningsvantan_);
    slapp(mikrovantan_);
    systemfalt_.uppdateraTips(nu());
    SparaInstallningar();
}

void Schemalaggare::aterstallLage() {
    const QDateTime t = lokalNu();
    const QDateTime till = arbetstid::lasPausTill(Parametrar.pausatill, t);
    const bool pausen = till.isValid() && t < till;
    // A pause that ended while the program was not running, or a value that is none, is no pause.
    if (!pausen)
        Parametrar.pausatill.clear();
    switch (Parametrar.mode) {
    case 0:
        aktivera(false);
        break;
    case 1:
        aktivera(true);
        break;
    case 2:
        avstang();
        break;
    default:
        break;
    }
    if (pausen)
        pausaTill(till);
    provaGrind();
}

bool Schemalaggare::visarNedrakning() const {
    return !lageavstangd || pausad();
}

int Schemalaggare::lageikon() const {
    return pausad() ? 4 : lageavstangd ? 1 : lagemanuell ? 3 : 0;
}

// ---- Pause and working hours ----

void Schemalaggare::pausa(arbetstid::Pausval val) {
    pausaTill(arbetstid::pausslut(val, lokalNu(), arbetstid::ur(Parametrar)));
}

void Schemalaggare::pausaTill(const QDateTime& slut) {
    systemfalt_.blinka(false);
    pausTill_ = slut;
    if (inspelare)
        inspelare->paus(std::max<qint64>(1, lokalNu().secsTo(slut)));
    Parametrar.pausatill = arbetstid::pausTillText(slut);
    MainTimer->sattPa(false);
    MikroCheckTimer->sattPa(false);
    slapp(ovningsvantan_);
    slapp(mikrovantan_);
    systemfalt_.sattIkon(4);
    systemfalt_.visaPaus(arbetstid::pausadText(slut, lokalNu()));
    lasGrind(lokalNu());
    systemfalt_.uppdateraTips(nu());
    SparaInstallningar();
}

void Schemalaggare::slutaPausa() {
    if (!pausad())
        return;
    pausTill_ = {};
    Parametrar.pausatill.clear();
    systemfalt_.visaPaus({});
}

void Schemalaggare::fortsatt() {
    if (!pausad())
        return;
    const bool vilade = vilar();
    slutaPausa();
    if (inspelare)
        inspelare->paus(0);
    lasGrind(lokalNu());
    efterGrind(vilade, true);
}

void Schemalaggare::provaGrind() {
    const bool vilade = vilar();
    const bool varPausad = pausad();
    lasGrind(lokalNu());
    if (vilade != vilar() || varPausad != pausad())
        efterGrind(vilade, varPausad);
}

void Schemalaggare::lasGrind(const QDateTime& t) {
    if (pausad() && t >= pausTill_)
        slutaPausa();
    const arbetstid::Arbetstid a = arbetstid::ur(Parametrar);
    utanfor_ = !arbetstid::inom(a, t);
    QDateTime kant;
    if (a.pa)
        kant = utanfor_ ? arbetstid::nastaStart(a, t) : arbetstid::slutet(a, t);
    if (pausad() && (!kant.isValid() || pausTill_ < kant))
        kant = pausTill_;
    // Due at its time of day; a suspend or a clock step arms it again from the wall clock.
    Grindtimer->sattPa(false);
    if (kant.isValid()) {
        Grindtimer->sattIntervall(std::max<qint64>(1, t.msecsTo(kant)));
        Grindtimer->sattPa(true);
    }
}

void Schemalaggare::efterGrind(bool vilade, bool varPausad) {
    const double t = nu();
    if (varPausad && !pausad())
        systemfalt_.sattIkon(lageikon());
    if (vilade && !vilar() && !lageavstangd) {
        // The pause is over or the working hours begin: a full interval from now. While a break
        // window or the settings dialog is open its end arms the timers.
        nyttIntervall(t);
        intensivstart = t;
        sattKlockorna();
        if (oppnaFonster_ == 0) {
            MainTimer->sattIntervall(timerintervall());
            MainTimer->sattPa(false);
            MainTimer->sattPa(true);
            MikroCheckTimer->sattPa(true);
        }
    } else if (!vilade && vilar()) {
        // The working hours end: an interval under way is not cut short, the break simply does not come.
        MainTimer->sattPa(false);
        MikroCheckTimer->sattPa(false);
        slapp(ovningsvantan_);
        slapp(mikrovantan_);
    }
    systemfalt_.uppdateraTips(t);
    if (varPausad && !pausad())
        SparaInstallningar();
}

void Schemalaggare::skjutUpp(qint64 senare) {
    const double t = nu();
    const bool vantade = ovningsvantan_.pagar();
    slapp(ovningsvantan_);
    // Later than it is due now, or than now when it is overdue.
    const qint64 kvar = schema::kvarTillOvning(t, ovningsstart, ovningstid + uppskjutning);
    const qint64 gatt = (ms(t - ovningsstart) % tid::kMsPerDygn + tid::kMsPerDygn) % tid::kMsPerDygn;
    uppskjutning = tid::millisekunder(static_cast<double>(gatt + kvar + senare - ms(ovningstid)));
    if (!lageavstangd && !vilar() && (MainTimer->pa() || vantade))
        armeraOvningstimer(t);
    systemfalt_.uppdateraTips(t);
}

void Schemalaggare::armeraOvningstimer(double t) {
    MainTimer->sattPa(false);
    MainTimer->sattIntervall(
        std::max<qint64>(1, schema::kvarTillOvning(t, ovningsstart, ovningstid + uppskjutning)));
    MainTimer->sattPa(true);
}

// ---- Activity ----

void Schemalaggare::inmatning(Inmatning slag, qint64 alderMs) {
    (slag == Inmatning::Mus ? mustid : tangenttid) = fore(nu(), alderMs);
    // Every input the source tells counts, also while a window is open and the checks rest.
    if (inspelare)
        inspelare->aktiv(lokalNu());
}

bool Schemalaggare::harAktivitet() const {
    return tjanster_.aktivitet->sort() != Aktivitetssort::Ingen;
}

void Schemalaggare::lasTomgang(double t) {
    if (const std::optional<qint64> vila = tjanster_.aktivitet->tomgangMs()) {
        mustid = fore(t, *vila);
        tangenttid = mustid;
    }
}

void Schemalaggare::lasSenaste(double t) {
    Aktivitetskalla* aktivitet = tjanster_.aktivitet;
    if (const std::optional<qint64> sedan = aktivitet->sedanMs(Inmatning::Mus))
        mustid = fore(t, *sedan);
    if (const std::optional<qint64> sedan = aktivitet->sedanMs(Inmatning::Tangent))
        tangenttid = fore(t, *sedan);
}

qint64 Schemalaggare::sedanTangentMs() {
    const double t = nu();
    // An idle-time source is otherwise read only at the 4-second check: the micro-pause would see a
    // pause in typing that is only the age of that reading.
    lasTomgang(t);
    lasSenaste(t);
    return ms(t - tangenttid);
}

void Schemalaggare::tidshopp(double t) {
    const qint64 monoton = tjanster_.klocka->monotonMs();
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
    } else {
        nyttIntervall(t);
        if (MainTimer->pa()) {
            MainTimer->sattPa(false);
            MainTimer->sattIntervall(timerintervall());
            MainTimer->sattPa(true);
        }
    }
    // The edges of a pause and of the working hours are times of day: armed again from the clock.
    provaGrind();
}

bool Schemalaggare::tomgangsregel(double t) const {
    return harAktivitet() && Parametrar.timertyp && schema::tomgang(t, mustid, tangenttid);
}

QString Schemalaggare::nedrakning(double t) const {
    // A due exercise that waits says for what, instead of a countdown standing at 00:00:00; in the
    // grace after the desktop is free again it counts as before.
    if (ovningsvantan_.pagar() && ovningenVantarPa_ == Upptagen::Helskarm)
        return QStringLiteral("Övningen väntar tills helskärmen stängs");
    if (ovningsvantan_.pagar() && ovningenVantarPa_ == Upptagen::StorEj)
        return QStringLiteral("Övningen väntar tills Stör ej slås av");
    if (ovningsvantan_.pagar() && ovningenVantarPa_ == Upptagen::Samtal)
        return QStringLiteral("Övningen väntar tills samtalet är slut");
    if (pausad())
        return arbetstid::pausadText(pausTill_, lokalNu());
    if (utanfor_) {
        const QDateTime nu = lokalNu();
        return arbetstid::utanforText(arbetstid::nastaStart(arbetstid::ur(Parametrar), nu));
    }
    return schema::nedrakning(t, ovningsstart, ovningstid + uppskjutning);
}

// ---- The exercise timer and the series ----

void Schemalaggare::ateraktivera() {
    slapp(ovningsvantan_);
    MainTimer->sattIntervall(timerintervall());
    if (!lageavstangd && !vilar()) {
        MikroCheckTimer->sattPa(true);
        MainTimer->sattPa(true);
    }
}

bool Schemalaggare::vantar(schema::Vantan& vantan, double t) {
    // The desktop is asked only here, when a break is due or waits.
    Upptagen upptagen = Parametrar.vantahelskarm ? omgivning_.upptagen() : Upptagen::Nej;
    // The call last: its check opens a connection to the sound server.
    if (upptagen == Upptagen::Nej && Parametrar.vantasamtal && omgivning_.samtal())
        upptagen = Upptagen::Samtal;
    if (&vantan == &ovningsvantan_)
        ovningenVantarPa_ = upptagen;
    const bool vantade = vantan.pagar();
    const bool haller =
        vantan.haller(ms(t), upptagen != Upptagen::Nej,
                      upptagen == Upptagen::Samtal ? schema::Vantan::kLangstSamtal : schema::Vantan::kLangst);
    Vantelogg& logg = &vantan == &ovningsvantan_ ? ovningslogg_ : mikrologg_;
    if (!vantade && vantan.pagar())
        logg.start = tjanster_.klocka->monotonMs();
    if (upptagen != Upptagen::Nej)
        logg.pa = upptagen;
    if (vantade && !vantan.pagar())
        spelaInVantan(vantan);
    return haller;
}

void Schemalaggare::slapp(schema::Vantan& vantan) {
    // A wait ended by the user's rest, a mode or a pause was a wait all the same.
    if (vantan.pagar())
        spelaInVantan(vantan);
    vantan.slapp();
}

void Schemalaggare::spelaInVantan(const schema::Vantan& vantan) {
    if (!inspelare)
        return;
    const bool ovning = &vantan == &ovningsvantan_;
    const Vantelogg& logg = ovning ? ovningslogg_ : mikrologg_;
    const QString pa = QString::fromLatin1(upptagenNamn(logg.pa));
    const qint64 langd = tjanster_.klocka->monotonMs() - logg.start;
    if (ovning)
        inspelare->vantan(pa, langd);
    else
        inspelare->mikrovantan(pa, langd);
}

void Schemalaggare::MainTimerTimer() {
    // Due at the very end of the working hours, or at a pause's end on a clock set forward: the edge
    // is looked at first.
    provaGrind();
    if (vilar())
        return;
    const double t = nu();
    // A postponed exercise came at its time: the next period is a full one again.
    MainTimer->sattIntervall(timerintervall());
    lasTomgang(t);
    lasSenaste(t);
    if (tomgangsregel(t)) {
        slapp(ovningsvantan_);
        intensivstart = t;
        nyttIntervall(t);
        return;
    }
    if (vantar(ovningsvantan_, t)) {
        // The micro-pause check looks again; the exercise timer waits with it.
        MainTimer->sattPa(false);
        return;
    }
    kommerOvning();
}

void Schemalaggare::efterSerie() {
    if (lagemanuell) {
        systemfalt_.blinka(false);
        systemfalt_.sattIkon(lageikon());
    }
}

void Schemalaggare::kommerOvning() {
    serieorsak_ = QString::fromLatin1(lagemanuell ? "manuell" : "timer");
    MainTimer->sattPa(false);
    systemfalt_.sattOvanu(false);
    MikroCheckTimer->sattPa(false);

    if (Parametrar.varningsfonster || lagemanuell) {
        const bool stannakvar = lagemanuell;
        if (lagemanuell)
            systemfalt_.blinka(true);
        {
            const Oppet oppet(oppnaFonster_);
            tjanster_.fonster->visaBlinkfonster(stannakvar, [this] { HoppaOver(); });
        }
        // "Avsluta" from the menu while the pre-warning showed: no series, nothing chosen or saved.
        if (omgivning_.avslutBegart())
            return;
    } else if (Parametrar.signal) {
        Ljud* ljud = tjanster_.ljud;
        ljud->pip();
        tjanster_.klocka->sov(400);
        ljud->pip();
        tjanster_.klocka->sov(100);
        ljud->pip();
    }

    if (!hoppaover) {
        serie();
        return;
    }
    if (inspelare) {
        inspelare->serie(serieorsak_);
        inspelare->ovning(0, {}, historik::kHoppadOver);
    }
    serieorsak_.clear();
    systemfalt_.MenyPa();
    intensivstart = nu();
    nyttIntervall(intensivstart);
    ateraktivera();
    hoppaover = false;
    efterSerie();
}

void Schemalaggare::serie() {
    avbrytserie = false;
    MikroCheckTimer->sattPa(false);
    MainTimer->sattPa(false);
    systemfalt_.MenyAv();
    if (inspelare)
        inspelare->serie(serieorsak_.isEmpty() ? QStringLiteral("ovanu") : serieorsak_);
    serieorsak_.clear();

    quint16 antal = 0;
    for (;;) {
        ++antal;
        const quint16 film = Katalog->ValjNastaFilm(modellIBruk());
        if (film == 0) {
            omgivning_.upplysning(
                QStringLiteral("Inga övningar kan visas just nu. Välj övningar under Inställningar."));
            efterSerie();
            break;
        }
        Parametrar.Nuvarandeovning = film;
        historik::ovningsutfall = historik::kStangd;
        fonsterMedEfterarbete(
            [this] {
                const Oppet oppet(oppnaFonster_);
                tjanster_.fonster->visaOvningsfonster();
            },
            [this, film] {
                if (inspelare) {
                    const TFilmpost* post = Katalog->SokFilm(film);
                    inspelare->ovning(post ? post->Ovning : film, post ? post->Modell : QString(),
                                      historik::ovningsutfall);
                }
                efterSerie();
                SparaInstallningar();
            });
        // A stored count of 0 (never accepted by the settings dialog) gives one window, not 65 536.
        if (antal >= Parametrar.antalpergang || avbrytserie || omgivning_.avslutBegart())
            break;
    }

    systemfalt_.MenyPa();
    intensivstart = nu();
    nyttIntervall(intensivstart);
    ateraktivera();
}

void Schemalaggare::installningar() {
    MainTimer->sattPa(false);
    MikroCheckTimer->sattPa(false);
    systemfalt_.MenyAv();
    fonsterMedEfterarbete(
        [this] {
            const Oppet oppet(oppnaFonster_);
            tjanster_.fonster->visaInstallningar();
        },
        [this] {
            systemfalt_.MenyPa();
            MainTimer->sattIntervall(timerintervall());
            mikrotid = mikrotidIBruk();
            pausgrans = pausgransIBruk();
        });
    nyttIntervall(nu());
    intensivstart = ovningsstart;
    BeraknaOvningstid();
    // The working hours may have changed.
    provaGrind();
    ateraktivera();
}

void Schemalaggare::HoppaOver() {
    hoppaover = true;
}

void Schemalaggare::BeraknaOvningstid() {
    ovningstid = tid::minuter(iBruk(&TParametrar::intervall));
}

// ---- Micro-pauses ----

void Schemalaggare::MikroCheckTimerTimer() {
    const double t = nu();
    tidshopp(t);
    lasTomgang(t);
    lasSenaste(t);
    // Input since the last check makes its minute an active one.
    if (inspelare && harAktivitet() && t >= std::max(mustid, tangenttid) &&
        t - std::max(mustid, tangenttid) < tid::sekunder(4.5))
        inspelare->aktiv(lokalNu());
    systemfalt_.uppdateraTips(t);
    if (tomgangsregel(t)) {
        MainTimer->sattPa(false);
        MainTimer->sattIntervall(timerintervall());
        if (!lageavstangd && !vilar())
            MainTimer->sattPa(true);
        intensivstart = t;
        nyttIntervall(t);
        slapp(ovningsvantan_);
    }
    if (t < intensivstart) {
        intensivstart = t;
        mustid = t;
        tangenttid = t;
    }
    if (ovningsvantan_.pagar() && !vantar(ovningsvantan_, t)) {
        kommerOvning();
        return;
    }
    const schema::Mikrobeslut beslut = schema::mikrobeslut(
        *this, t,
        {.mus = Parametrar.muskontroll, .tangent = Parametrar.keykontroll, .aktivitet = harAktivitet()});
    if (beslut == schema::Mikrobeslut::Vila)
        intensivstart = t;
    if (beslut == schema::Mikrobeslut::Dags) {
        if (vantar(mikrovantan_, t))
            return;
        MikroCheckTimer->sattPa(false);
        systemfalt_.sattOvanu(false);
        historik::mikropausAvTimer = false;
        fonsterMedEfterarbete(
            [this] { tjanster_.fonster->visaMikropaus([this] { return sedanTangentMs(); }); },
            [this] {
                if (inspelare)
                    inspelare->mikropaus(!historik::mikropausAvTimer);
                systemfalt_.sattOvanu(true);
                intensivstart = nu();
                if (!lageavstangd && !vilar())
                    MikroCheckTimer->sattPa(true);
            });
    } else {
        slapp(mikrovantan_);
    }
}
