/*
 * Makes the running program readable and steerable over D-Bus. Properties are worked out from the
 * scheduler and the mode flags when asked for; methods go through the menu items or the scheduler.
 * After possible changes provaAndring compares a fresh snapshot with `senast_` and announces the
 * differences. The constructor hooks into the main window and replaces the window factory with a
 * counting one, and the destructor undoes both, so this object must be destroyed before the main
 * window.
 */
#include "app/fjarrstyrning.h"

#include "app/Main1.h"
#include "core/globalaparametrar.h"
#include "core/schemaregler.h"
#include "core/tjanster.h"
#include "platform/felrapport.h"

#include <QDBusMessage>
#include <QTimer>
#include <QVariantMap>
#include <cmath>
#include <cstdio>

// Switched off outranks manual: with both flags true the answer is "avstangd". The words are those
// SetMode accepts.
QString fjarr::lagenamn(bool manuell, bool avstangd) {
    if (avstangd)
        return QStringLiteral("avstangd");
    return manuell ? QStringLiteral("manuell") : QStringLiteral("aktiverad");
}

QString fjarr::vantarnamn(Upptagen upptagen) {
    switch (upptagen) {
    case Upptagen::Nej:
        return {};
    case Upptagen::Helskarm:
        return QStringLiteral("helskarm");
    case Upptagen::StorEj:
        return QStringLiteral("storej");
    case Upptagen::Samtal:
        return QStringLiteral("samtal");
    }
    // Reached only by a value outside the enumeration; the switch has no default, so a compiler
    // can warn when a new value lacks its case.
    return {};
}

// The window seam in force, counting the break windows open: the pre-warning, the exercise window
// and the micro-pause, whoever opens them.
class Fjarrstyrning::Raknare : public Fonsterfabrik {
public:
    Raknare(Fjarrstyrning& agare, Fonsterfabrik& inre)
        : agare_(agare)
        , inre_(inre) {}
    void visaUppstartwizard() override { inre_.visaUppstartwizard(); }
    void visaSplash() override { inre_.visaSplash(); }
    void visaBlinkfonster(bool stannakvar, std::function<void()> hoppaOver) override {
        // Lives until the inner call returns, by an exception too, so the break counts as open for
        // as long as the window's call lasts.
        const Rast r(agare_);
        inre_.visaBlinkfonster(stannakvar, std::move(hoppaOver));
    }
    void visaOvningsfonster() override {
        const Rast r(agare_);
        inre_.visaOvningsfonster();
    }
    void visaMikropaus(std::function<qint64()> sedanTangent) override {
        const Rast r(agare_);
        inre_.visaMikropaus(std::move(sedanTangent));
    }
    void visaInstallningar() override { inre_.visaInstallningar(); }
    void visaTipsa() override { inre_.visaTipsa(); }
    void visaOnline() override { inre_.visaOnline(); }
    void visaOm() override { inre_.visaOm(); }
    void visaStatistik() override { inre_.visaStatistik(); }

private:
    // The count changes before provaAndring looks at it, so the announcement carries the new
    // state. It is a count and not a flag because one break window may open inside another's call:
    // 1, 2, 1, 0.
    struct Rast {
        explicit Rast(Fjarrstyrning& f)
            : f_(f) {
            ++f_.raster_;
            f_.provaAndring();
        }
        ~Rast() {
            --f_.raster_;
            f_.provaAndring();
        }
        Rast(const Rast&) = delete;
        Rast& operator=(const Rast&) = delete;
        Fjarrstyrning& f_;
    };
    Fjarrstyrning& agare_;
    Fonsterfabrik& inre_;
};

// `forra_` takes the factory in force before it is replaced, since the counter forwards to it.
// `buss_` is an unconnected placeholder until exportera.
Fjarrstyrning::Fjarrstyrning(TMainform& mainform, QObject* parent)
    : QObject(parent)
    , mf_(mainform)
    , forra_(tjanster().fonster)
    , buss_(QString()) {
    raknare_ = std::make_unique<Raknare>(*this, *forra_);
    tjanster().fonster = raknare_.get();
    mf_.tillstandAndrat = [this] { provaAndring(); };
    senast_ = tillstand();
}

Fjarrstyrning::~Fjarrstyrning() {
    mf_.tillstandAndrat = nullptr;
    if (exporterad_) {
        buss_.unregisterObject(QLatin1String(fjarr::kObjekt));
        buss_.unregisterService(QLatin1String(fjarr::kTjanst));
    }
    // Restores the old factory only if the counter is still in force, so that one put in later is
    // not overwritten.
    if (tjanster().fonster == raknare_.get())
        tjanster().fonster = forra_;
}

// The object is registered before the name, so that a caller who finds the name also finds the
// object; if the name is taken, the object is withdrawn again. False means only that there is no
// remote control.
bool Fjarrstyrning::exportera(const QDBusConnection& buss) {
    buss_ = buss;
    if (!buss_.isConnected()) {
        std::fputs("Rastino: ingen sessionsbuss; rastino --status och de andra kommandona når inte "
                   "programmet\n",
                   stderr);
        return false;
    }
    if (!buss_.registerObject(QLatin1String(fjarr::kObjekt), this,
                              QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties)) {
        std::fputs("Rastino: D-Bus-objektet kunde inte exporteras\n", stderr);
        return false;
    }
    if (!buss_.registerService(QLatin1String(fjarr::kTjanst))) {
        buss_.unregisterObject(QLatin1String(fjarr::kObjekt));
        std::fprintf(stderr, "Rastino: namnet %s på sessionsbussen är upptaget\n", fjarr::kTjanst);
        return false;
    }
    exporterad_ = true;
    // Taken afresh, because provaAndring ignores changes before the export and the snapshot from
    // the constructor may be out of date.
    senast_ = tillstand();
    return true;
}

// ---- Properties ----

QString Fjarrstyrning::Mode() const {
    return fjarr::lagenamn(lagemanuell, lageavstangd);
}

// Seconds since the epoch, with 0 for no pause.
qlonglong Fjarrstyrning::PausedUntil() const {
    return mf_.schema.pausad() ? mf_.schema.pausTill().toSecsSinceEpoch() : 0;
}

int Fjarrstyrning::SecondsToExercise() const {
    const Schemalaggare& s = mf_.schema;
    if (lageavstangd || s.vilar())
        return -1;
    const qint64 kvar = schema::kvarTillOvning(s.nu(), s.ovningsstart, s.ovningstid + s.uppskjutning);
    // Rounds up to whole seconds: 1 ms left gives 1, 1000 ms gives 1 and 1001 ms gives 2, so 0 is
    // not reported while time remains.
    return static_cast<int>((kvar + 999) / 1000);
}

QString Fjarrstyrning::Waiting() const {
    return fjarr::vantarnamn(mf_.schema.ovningenVantar());
}

Fjarrtillstand Fjarrstyrning::tillstand() const {
    const Schemalaggare& s = mf_.schema;
    Fjarrtillstand t;
    t.lage = Mode();
    t.pausTill = PausedUntil();
    // Holds the moment the exercise is due, not the time left, which would differ at each
    // comparison and send a signal although nothing had happened.
    if (!lageavstangd && !s.vilar())
        t.ovningDueMs = schema::ms(s.ovningsstart + s.ovningstid + s.uppskjutning);
    t.vantar = Waiting();
    t.rastOppen = BreakOpen();
    return t;
}

void Fjarrstyrning::provaAndring() {
    if (!exporterad_)
        return;
    const Fjarrtillstand nu = tillstand();
    if (nu == senast_)
        return;
    QVariantMap andrat;
    if (nu.lage != senast_.lage)
        andrat.insert(QStringLiteral("Mode"), nu.lage);
    if (nu.pausTill != senast_.pausTill)
        andrat.insert(QStringLiteral("PausedUntil"), QVariant::fromValue<qlonglong>(nu.pausTill));
    // The due moment decides whether to announce, but the value sent is the seconds left now.
    if (nu.ovningDueMs != senast_.ovningDueMs)
        andrat.insert(QStringLiteral("SecondsToExercise"), SecondsToExercise());
    if (nu.vantar != senast_.vantar)
        andrat.insert(QStringLiteral("Waiting"), nu.vantar);
    if (nu.rastOppen != senast_.rastOppen)
        andrat.insert(QStringLiteral("BreakOpen"), nu.rastOppen);
    senast_ = nu;
    QDBusMessage signal = QDBusMessage::createSignal(QLatin1String(fjarr::kObjekt),
                                                     QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    // The standard arguments: interface, changed properties with their values, and the names of
    // those without a value, here none.
    signal << QLatin1String(fjarr::kGranssnitt) << andrat << QStringList();
    buss_.send(signal);
}

// ---- Methods ----

namespace {

constexpr char kFelArgument[] = "org.freedesktop.DBus.Error.InvalidArgs";
const QString kFonsterOppet =
    QStringLiteral("Ett fönster från Rastino är öppet; försök igen när det har stängts.");

} // namespace

// Returns true when the call is refused, and the caller must then return at once. The error reply
// is sent only for a call from the bus; a direct call is just refused.
bool Fjarrstyrning::vagra(bool villkor, const char* namn, const QString& text) {
    if (!villkor)
        return false;
    if (calledFromDBus())
        sendErrorReply(QLatin1String(namn), text);
    return true;
}

// Runs the work from the event loop, so that the D-Bus call is answered without waiting for a
// window to close. `vantande_` covers the gap: after one ExerciseNow it is 1, and a second call
// before the timer fires is refused. With `this` as context the work is dropped if the object is
// gone.
void Fjarrstyrning::senare(std::function<void()> handlare) {
    ++vantande_;
    QTimer::singleShot(0, this, [this, handlare = std::move(handlare)] {
        --vantande_;
        felrapport::skyddat(handlare);
    });
}

void Fjarrstyrning::SetMode(const QString& lage) {
    QAction* post = lage == QLatin1String("aktiverad")  ? mf_.Aktiverad
                    : lage == QLatin1String("manuell")  ? mf_.Manuell
                    : lage == QLatin1String("avstangd") ? mf_.Avstangd
                                                        : nullptr;
    if (vagra(!post, kFelArgument,
              QStringLiteral("Okänt läge \"%1\"; välj aktiverad, manuell eller avstangd.").arg(lage)))
        return;
    // Goes through the menu item, so a script's choice takes the same path as the user's.
    post->trigger();
    provaAndring();
}

void Fjarrstyrning::Pause(uint sekunder) {
    if (vagra(sekunder == 0 || sekunder > fjarr::kLangstaPaus, kFelArgument,
              QStringLiteral("En paus är från 1 sekund till 7 dygn lång.")))
        return;
    // An end is computed from local time: 5400 seconds asked for at 14:00 gives a pause until
    // 15:30.
    felrapport::skyddat([&] { mf_.schema.pausaTill(mf_.schema.lokalNu().addSecs(sekunder)); });
    provaAndring();
}

void Fjarrstyrning::Resume() {
    if (vagra(!mf_.Fortsatt->isVisible(), fjarr::kFelInteNu, QStringLiteral("Rastino är inte pausat.")))
        return;
    mf_.Fortsatt->trigger();
    provaAndring();
}

void Fjarrstyrning::Postpone(uint sekunder) {
    if (vagra(sekunder == 0 || sekunder > fjarr::kLangstaUppskjutning, kFelArgument,
              QStringLiteral("En övning skjuts upp från 1 sekund till 12 timmar.")))
        return;
    // The scheduler counts in milliseconds: 600 seconds become 600000, as long as the menu's own
    // postponement.
    felrapport::skyddat([&] { mf_.schema.skjutUpp(qint64{sekunder} * 1000); });
    provaAndring();
}

void Fjarrstyrning::ExerciseNow() {
    if (vagra(!mf_.Ovanu->isEnabled() || vantande_ > 0, fjarr::kFelInteNu, kFonsterOppet))
        return;
    senare([this] {
        // Asked again, since a window may have opened between the request and this moment.
        if (mf_.Ovanu->isEnabled())
            mf_.OvanuClick();
    });
}

void Fjarrstyrning::MicroPauseNow() {
    // Its item is hidden in the menu; it is refused as "Öva nu" is, so that no break opens over
    // another.
    if (vagra(!mf_.Ovanu->isEnabled() || BreakOpen() || vantande_ > 0, fjarr::kFelInteNu, kFonsterOppet))
        return;
    senare([this] {
        if (mf_.Ovanu->isEnabled() && !BreakOpen())
            mf_.MikropausNu1Click();
    });
}

void Fjarrstyrning::OpenSettings() {
    if (vagra(!mf_.Installningar->isEnabled() || vantande_ > 0, fjarr::kFelInteNu, kFonsterOppet))
        return;
    senare([this] {
        if (mf_.Installningar->isEnabled())
            mf_.InstallningarClick();
    });
}

// Accepted also while a window is open. Until it runs, `vantande_` makes the three methods above
// refuse to open anything.
void Fjarrstyrning::Quit() {
    // After the reply, which would not leave a process that has ended.
    senare([this] { mf_.Avsluta->trigger(); });
}
