/*
 * Fakes that record what the program asks of its services and answer as the test has scripted.
 * FalskaTjanster puts them into the shared Tjanster object when constructed and restores the
 * earlier contents when destroyed, so several such objects must be destroyed in reverse order of
 * creation.
 */
#include "tests/support/falska_tjanster.h"

#include "platform/avslut.h"

#include <QDialog>
#include <memory>

Svar FalskaMeddelanden::visa(const Ruta& ruta) {
    visade.append(ruta);
    std::unique_ptr<QDialog> attrapp;
    if (blockera) {
        attrapp = std::make_unique<QDialog>();
        gorAgd(*attrapp, ruta);
        attrapp->show();
        // Valid only while vidVisning runs; the window itself is destroyed when visa returns.
        stallfortradare = attrapp.get();
    }
    if (vidVisning)
        vidVisning(ruta);
    stallfortradare = nullptr;
    // The queue is read after vidVisning, so the hook can still queue the answer to the very box
    // being shown.
    if (!svar_.empty()) {
        const Svar s = svar_.front();
        svar_.pop_front();
        return s;
    }
    return ruta.knappar == Knappar::JaNej ? Svar::Nej : Svar::OK;
}

QStringList FalskaMeddelanden::texter() const {
    QStringList ut;
    for (const Ruta& r : visade)
        ut.append(r.text);
    return ut;
}

void FalsktLjud::pip() {
    // Without a clock each beep is recorded as 0, so the beeps can still be counted.
    tider.append(tid_ ? tid_->monotonMs() : 0);
}

void FalskNotisikon::laggTill(const QIcon& i, const QString& t) {
    synlig = true;
    ikon = i;
    tips = t;
    logg.append(QStringLiteral("laggTill"));
}

void FalskNotisikon::byt(const QIcon& i, const QString& t) {
    ikon = i;
    tips = t;
    logg.append(QStringLiteral("byt"));
}

void FalskNotisikon::taBort() {
    synlig = false;
    logg.append(QStringLiteral("taBort"));
}

void FalskAktivitetskalla::startaMus(std::uintptr_t, int meddelande) {
    logg.append(QStringLiteral("MouseHook_Start %1").arg(meddelande));
}

void FalskAktivitetskalla::startaTangentbord(std::uintptr_t, int meddelande) {
    logg.append(QStringLiteral("KeyboardHook_Start %1").arg(meddelande));
}

void FalskFonsterfabrik::visaBlinkfonster(bool stannakvar, std::function<void()> hoppa) {
    senasteStannakvar = stannakvar;
    // Stored before oppna, because the window's script runs inside that call and may use the
    // callback.
    hoppaOver = std::move(hoppa);
    oppna(QStringLiteral("Blinkfonster"));
}

void FalskFonsterfabrik::visaMikropaus(std::function<qint64()> sedan) {
    sedanTangent = std::move(sedan);
    oppna(QStringLiteral("Mikropaus"));
}

void FalskFonsterfabrik::oppna(const QString& namn) {
    // Once shutdown has been requested a window is neither logged nor scripted, so oppnade holds
    // only those that really opened.
    if (avslut::begart())
        return;
    oppnade.append(namn);
    auto it = skript.find(namn);
    if (it != skript.end() && it->second)
        it->second();
}

FalskaTjanster::FalskaTjanster()
    : forra_(tjanster()) {
    avslut::aterstall();
    Tjanster& t = tjanster();
    t.klocka = &tid;
    t.timers = &tid;
    t.meddelanden = &meddelanden;
    t.ljud = &ljud;
    t.webb = &webb;
    t.fonster = &fonster;
    t.notisikon = &notisikon;
    t.aktivitet = &aktivitet;
    t.skrivbord = &skrivbord;
    t.fangst = &fangst;
}

FalskaTjanster::~FalskaTjanster() {
    // Runs before the member fakes are destroyed, so the shared object is not left pointing at
    // them.
    tjanster() = forra_;
    avslut::aterstall();
}
