/*
 * Creates the desktop adapters and lends them to the program: the constructor puts plain pointers
 * to them in the shared Tjanster, and the destructor takes them out again. Ownership stays in
 * Data. An adapter reached through tjanster() may thus be used only while the RiktigaTjanster
 * object lives.
 */
#include "platform/riktiga.h"

#include "core/aktivitetskalla.h"
#include "core/klocka.h"
#include "core/ljud.h"
#include "core/periodtimer.h"
#include "core/samtal.h"
#include "platform/meddelanden.h"
#include "platform/notisikon.h"
#include "platform/skrivbord.h"
#include "platform/webboppnare.h"

struct RiktigaTjanster::Data {
    std::unique_ptr<Klocka> klocka = skapaVaggklocka();
    std::unique_ptr<Timerfabrik> timers = skapaQtTimerfabrik();
    std::unique_ptr<Meddelanden> meddelanden = skapaMeddelanderutor();
    std::unique_ptr<Ljud> ljud = skapaSystemljud();
    std::unique_ptr<Webboppnare> webb = skapaSkrivbordsoppnare();
    std::unique_ptr<Notisikon> notisikon = skapaSystemfaltsikon();
    std::unique_ptr<Aktivitetskalla> aktivitet = skapaAktivitetskalla();
    std::unique_ptr<Skrivbord> skrivbord = skapaSkrivbord();
    std::unique_ptr<Fangstkalla> fangst = skapaFangstkalla();
};

RiktigaTjanster::RiktigaTjanster()
    : d_(std::make_unique<Data>()) {
    Tjanster& t = tjanster();
    t.klocka = d_->klocka.get();
    t.timers = d_->timers.get();
    t.meddelanden = d_->meddelanden.get();
    t.ljud = d_->ljud.get();
    t.webb = d_->webb.get();
    t.notisikon = d_->notisikon.get();
    t.aktivitet = d_->aktivitet.get();
    t.skrivbord = d_->skrivbord.get();
    t.fangst = d_->fangst.get();
}

RiktigaTjanster::~RiktigaTjanster() {
    Tjanster& t = tjanster();
    // d_ is freed after this body has run, so the shared pointers are null before the adapters go.
    // The fonster value is carried over because it was not installed here.
    t = Tjanster{.fonster = t.fonster};
}
