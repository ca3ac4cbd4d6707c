#include "core/ljud.h"
#include "platform/riktiga.h"

#include <QApplication>
#include <QLibrary>
#include <QLoggingCategory>
#include <QTime>

#ifdef RASTINO_CANBERRA
#include <canberra.h>
#endif

// Each beep is logged under "rastino.ljud" (off unless QT_LOGGING_RULES turns it on), so that a test
// of the whole program can count the beeps it cannot hear.
Q_LOGGING_CATEGORY(ljudlogg, "rastino.ljud", QtWarningMsg)

namespace {

// The desktop's sound theme "bell"; the toolkit's beep where no sound theme can be played.
// libcanberra, with the sound theme's players beneath it, is loaded at the first beep: a program
// waiting in the tray keeps it out of memory until then, and many days have no beep at all.
class Systemljud : public Ljud {
public:
    ~Systemljud() override {
#ifdef RASTINO_CANBERRA
        if (ctx_)
            forstor_(ctx_);
#endif
    }

    void pip() override {
        qCInfo(ljudlogg).noquote() << "pip" << QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz"));
#ifdef RASTINO_CANBERRA
        if (ljudtema() && spela_(ctx_, 0, CA_PROP_EVENT_ID, "bell", CA_PROP_EVENT_DESCRIPTION, "Rastino",
                                 nullptr) == CA_SUCCESS)
            return;
#endif
        QApplication::beep();
    }

private:
#ifdef RASTINO_CANBERRA
    bool ljudtema() {
        if (forsokt_)
            return ctx_ != nullptr;
        forsokt_ = true;
        bibliotek_.setFileNameAndVersion(QStringLiteral("canberra"), 0);
        if (!bibliotek_.load())
            return false;
        auto skapa = reinterpret_cast<decltype(&ca_context_create)>(bibliotek_.resolve("ca_context_create"));
        spela_ = reinterpret_cast<decltype(&ca_context_play)>(bibliotek_.resolve("ca_context_play"));
        forstor_ = reinterpret_cast<decltype(&ca_context_destroy)>(bibliotek_.resolve("ca_context_destroy"));
        if (!skapa || !spela_ || !forstor_ || skapa(&ctx_) != CA_SUCCESS)
            ctx_ = nullptr;
        return ctx_ != nullptr;
    }

    QLibrary bibliotek_;
    bool forsokt_ = false;
    ca_context* ctx_ = nullptr;
    decltype(&ca_context_play) spela_ = nullptr;
    decltype(&ca_context_destroy) forstor_ = nullptr;
#endif
};

} // namespace

std::unique_ptr<Ljud> skapaSystemljud() {
    return std::make_unique<Systemljud>();
}
