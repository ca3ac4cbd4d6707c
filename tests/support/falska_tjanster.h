#pragma once

#include "platform/aktivitetskalla.h"
#include "platform/fonsterfabrik.h"
#include "platform/ljud.h"
#include "platform/meddelanden.h"
#include "platform/notisikon.h"
#include "platform/tjanster.h"
#include "platform/webboppnare.h"
#include "tests/support/falsk_tid.h"
#include "tests/support/falskt_skrivbord.h"

#include <QList>
#include <QStringList>
#include <deque>
#include <functional>
#include <map>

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
    QStringList logg; // "laggTill", "andra", "taBort" in order
};

class FalskAktivitetskalla : public Aktivitetskalla {
public:
    void startaMus(std::uintptr_t fonster, int meddelande) override;
    void startaTangentbord(std::uintptr_t fonster, int meddelande) override;
    void stoppaMus() override { logg.append(QStringLiteral("MouseHook_Stop")); }
    void stoppaTangentbord() override { logg.append(QStringLiteral("KeyboardHook_Stop")); }
    // A message as the library would deliver it.
    void skicka(int meddelande, long forsta = 0) { leverera(meddelande, forsta); }
    Aktivitetssort sort() const override { return sorten; }
    std::optional<qint64> tomgangMs() override { return tomgang ? tomgang() : std::nullopt; }

    Aktivitetssort sorten = Aktivitetssort::Meddelanden;
    std::function<std::optional<qint64>()> tomgang; // an idle-time source's answer

    QStringList logg; // "MouseHook_Start 1025", ...
};

// Scripted windows: each opening is logged by name and runs the script of that window, if any,
// as the window's whole life (the script may move the fake time, set flags, call back).
class FalskFonsterfabrik : public Fonsterfabrik {
public:
    void visaUppstartwizard() override { oppna(QStringLiteral("Uppstartwizard")); }
    void visaSplash() override { oppna(QStringLiteral("Splash")); }
    void visaBlinkfonster(bool stannakvar) override;
    void visaOvningsfonster() override { oppna(QStringLiteral("Ovningsfonster")); }
    void visaMikropaus() override { oppna(QStringLiteral("Mikropaus")); }
    void visaInstallningar() override { oppna(QStringLiteral("Installningar")); }
    void visaTipsa() override { oppna(QStringLiteral("Tipsa")); }
    void visaOnline() override { oppna(QStringLiteral("Online")); }
    void visaOm() override { oppna(QStringLiteral("Om")); }

    std::map<QString, std::function<void()>> skript;
    QStringList oppnade;
    bool senasteStannakvar = false;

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

private:
    Tjanster forra_;
};
