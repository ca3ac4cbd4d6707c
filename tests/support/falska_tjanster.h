#pragma once

#include "core/aktivitetskalla.h"
#include "core/fonsterfabrik.h"
#include "core/ljud.h"
#include "core/tjanster.h"
#include "platform/meddelanden.h"
#include "platform/notisikon.h"
#include "platform/webboppnare.h"
#include "tests/support/falsk_fangstkalla.h"
#include "tests/support/falsk_tid.h"
#include "tests/support/falskt_skrivbord.h"

#include <QList>
#include <QStringList>
#include <deque>
#include <functional>
#include <map>
#include <optional>

// Message boxes that never open: the answers are queued by the test (the setNextAnswer pattern) and
// every box shown is kept, with its owner. With no queued answer a question gets Nej.
class FalskaMeddelanden : public Meddelanden {
public:
    Svar visa(const Ruta& ruta) override;
    void sattNastaSvar(Svar s) { svar_.push_back(s); }
    // Runs when a box is shown, before it answers (a box that arrives at a given moment).
    std::function<void(const Ruta&)> vidVisning;
    // With blockera set, an empty window stands in for each box while vidVisning runs, owned and
    // modal as the real box is (gorAgd): a test can try the windows beneath it.
    bool blockera = false;
    QDialog* stallfortradare = nullptr; // the stand-in while it is shown

    QList<Ruta> visade;
    QStringList texter() const;
    int kvarvarandeSvar() const { return static_cast<int>(svar_.size()); }

private:
    std::deque<Svar> svar_;
};

class FalsktLjud : public Ljud {
public:
    explicit FalsktLjud(FalskTid* tid = nullptr)
        : tid_(tid) {}
    void pip() override;
    QList<qint64> tider; // monotonic milliseconds of each beep
private:
    FalskTid* tid_;
};

class FalskWebboppnare : public Webboppnare {
public:
    void oppna(const QUrl& adress) override { adresser.append(adress); }
    QList<QUrl> adresser;
};

// Keeps the icon and tooltip as the program last set them; tests fire the icon's events.
class FalskNotisikon : public Notisikon {
public:
    void laggTill(const QIcon& ikon, const QString& tips) override;
    void byt(const QIcon& ikon, const QString& tips) override;
    void taBort() override;
    void sattMeny(QMenu* m) override { meny = m; }
    bool exporterad() const override { return somObjekt; }
    bool iSystemfalt() const override { return systemfalt; }
    void skicka(Ikonhandelse h) { handelse(h); }

    bool somObjekt = false; // a StatusNotifierItem host shows it
    bool systemfalt = true;
    QMenu* meny = nullptr;
    bool synlig = false;
    QIcon ikon;
    QString tips;
    QStringList logg; // "laggTill", "byt", "taBort" in order
};

class FalskAktivitetskalla : public Aktivitetskalla {
public:
    void startaMus(std::uintptr_t fonster, int meddelande) override;
    void startaTangentbord(std::uintptr_t fonster, int meddelande) override;
    void stoppaMus() override { logg.append(QStringLiteral("MouseHook_Stop")); }
    void stoppaTangentbord() override { logg.append(QStringLiteral("KeyboardHook_Stop")); }
    // Input of a kind that came alderMs before, as the program hears of it.
    void tangent(qint64 alderMs = 0) { skicka(kTangentmeddelande, 0, alderMs); }
    void mus(qint64 alderMs = 0) { skicka(kMusmeddelande, 513, alderMs); }
    // A raw message as the library would deliver it, about input that came alderMs before.
    void skicka(int meddelande, long forsta = 0, qint64 alderMs = 0) {
        leverera(meddelande, forsta, alderMs);
    }
    Aktivitetssort sort() const override { return sorten; }
    std::optional<qint64> tomgangMs() override { return tomgang ? tomgang() : std::nullopt; }
    std::optional<qint64> sedanMs(Inmatning slag) override { return sedan ? sedan(slag) : std::nullopt; }

    Aktivitetssort sorten = Aktivitetssort::Meddelanden;
    std::function<std::optional<qint64>()> tomgang;        // an idle-time source's answer
    std::function<std::optional<qint64>(Inmatning)> sedan; // the library's answer between notifications

    QStringList logg; // "MouseHook_Start 1025", ...
};

// Scripted windows: each opening is logged by name and runs the script of that window, if any,
// as the window's whole life (the script may move the fake time, set flags, call back).
class FalskFonsterfabrik : public Fonsterfabrik {
public:
    void visaUppstartwizard() override { oppna(QStringLiteral("Uppstartwizard")); }
    void visaSplash() override { oppna(QStringLiteral("Splash")); }
    void visaBlinkfonster(bool stannakvar, std::function<void()> hoppaOver) override;
    void visaOvningsfonster() override { oppna(QStringLiteral("Ovningsfonster")); }
    void visaMikropaus(std::function<qint64()> sedanTangent) override;
    void visaInstallningar() override { oppna(QStringLiteral("Installningar")); }
    void visaTipsa() override { oppna(QStringLiteral("Tipsa")); }
    void visaOnline() override { oppna(QStringLiteral("Online")); }
    void visaOm() override { oppna(QStringLiteral("Om")); }
    void visaStatistik() override { oppna(QStringLiteral("Statistik")); }

    std::map<QString, std::function<void()>> skript;
    QStringList oppnade;
    bool senasteStannakvar = false;
    // What the scheduler handed the last pre-warning and micro-pause.
    std::function<void()> hoppaOver;
    std::function<qint64()> sedanTangent;

private:
    void oppna(const QString& namn);
};

// All fakes, installed as the seams in force for the life of the object; a shared log of the order
// in which the program reached them.
class FalskaTjanster {
public:
    FalskaTjanster();
    ~FalskaTjanster();

    FalskTid tid;
    FalskaMeddelanden meddelanden;
    FalsktLjud ljud{&tid};
    FalskWebboppnare webb;
    FalskNotisikon notisikon;
    FalskAktivitetskalla aktivitet;
    FalskFonsterfabrik fonster;
    FalsktSkrivbord skrivbord;
    FalskFangstkalla fangst;

private:
    Tjanster forra_;
};

// One kind of steady input as the library reports it, on the fake time: the first input after a
// quiet moment at once, then a notification every two seconds while new input came, with the age of
// the newest; asked in between, the library tells the newest. Time moves in steps of 100 ms.
class Stadiginmatning {
public:
    Stadiginmatning(FalskaTjanster& f, Inmatning slag)
        : f_(f)
        , slag_(slag) {
        f_.aktivitet.sedan = [this](Inmatning s) -> std::optional<qint64> {
            if (s != slag_ || senast_ < 0)
                return std::nullopt;
            return f_.tid.monotonMs() - senast_;
        };
    }
    ~Stadiginmatning() { f_.aktivitet.sedan = nullptr; }

    // An input every 100 ms for ms milliseconds, the first one now.
    void mata(qint64 ms) { ga(ms, true); }
    // No input for ms milliseconds.
    void vila(qint64 ms) { ga(ms, false); }

private:
    void ga(qint64 ms, bool matar) {
        for (qint64 t = 0; t < ms; t += kSteg) {
            const qint64 nu = f_.tid.monotonMs();
            if (nasta_ >= 0 && nu >= nasta_) {
                nasta_ = senast_ > rapporterad_ ? nu + kTakt : -1;
                if (senast_ > rapporterad_)
                    rapportera(nu - senast_);
            }
            if (matar) {
                senast_ = nu;
                if (nasta_ < 0) {
                    nasta_ = nu + kTakt;
                    rapportera(0);
                }
            }
            f_.tid.framatMs(kSteg);
        }
    }
    void rapportera(qint64 alder) {
        rapporterad_ = senast_;
        if (slag_ == Inmatning::Mus)
            f_.aktivitet.mus(alder);
        else
            f_.aktivitet.tangent(alder);
    }

    static constexpr qint64 kSteg = 100;
    static constexpr qint64 kTakt = 2000;
    FalskaTjanster& f_;
    Inmatning slag_;
    qint64 senast_ = -1;      // the newest input, on the monotonic clock
    qint64 rapporterad_ = -1; // the newest input reported
    qint64 nasta_ = -1;       // when the next report may come; -1 while quiet
};
