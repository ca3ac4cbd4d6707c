#pragma once

#include <QtGlobal>
#include <cstdint>
#include <functional>
#include <optional>

// What a source can tell: each input as a message (the library), only how long the user has been
// idle (the desktop's idle information, which cannot tell keyboard from mouse), or nothing at all.
enum class Aktivitetssort { Meddelanden, Tomgangstid, Ingen };

enum class Inmatning { Mus, Tangent };

// The activity hook library's contract: after a start call with a native window and a message
// number the library delivers that message to the window for each keyboard or mouse notification,
// on the window's own thread. The first parameter of a mouse notification is 512 for a plain move.
// Each notification tells how many milliseconds before it was sent its input came: under steady
// input the library reports only every two seconds.
class Aktivitetskalla {
public:
    using Mottagare = std::function<void(int meddelande, long forstaParameter, qint64 alderMs)>;

    virtual ~Aktivitetskalla() = default;
    virtual void startaMus(std::uintptr_t fonster, int meddelande) = 0;
    virtual void startaTangentbord(std::uintptr_t fonster, int meddelande) = 0;
    virtual void stoppaMus() = 0;
    virtual void stoppaTangentbord() = 0;

    virtual Aktivitetssort sort() const { return Aktivitetssort::Meddelanden; }
    // Milliseconds since the last input of any kind, for an idle-time source. Read by the
    // program's existing checks: a source never wakes the program up on a timer of its own.
    virtual std::optional<qint64> tomgangMs() { return std::nullopt; }
    // For the library: milliseconds since the newest input of a kind, asked when a rule judges it,
    // fresher than the last notification; nothing when none came since the start.
    virtual std::optional<qint64> sedanMs(Inmatning) { return std::nullopt; }

    // Where the messages that arrive at the window go.
    void sattMottagare(Mottagare m) { mottagare_ = std::move(m); }

    // Input of a kind that came alderMs before the call.
    using Inmatningsmottagare = std::function<void(Inmatning slag, qint64 alderMs)>;
    // Starts both kinds with the window the library posts to, each input told in the program's terms:
    // the library's message numbers and its plain mouse moves, which never count, stay here.
    void startaInmatning(std::uintptr_t fonster, Inmatningsmottagare m) {
        sattMottagare([m = std::move(m)](int meddelande, long forstaParameter, qint64 alderMs) {
            if (meddelande == kMusmeddelande && forstaParameter != kMusRorelse)
                m(Inmatning::Mus, alderMs);
            else if (meddelande == kTangentmeddelande)
                m(Inmatning::Tangent, alderMs);
        });
        startaMus(fonster, kMusmeddelande);
        startaTangentbord(fonster, kTangentmeddelande);
    }

    // The message numbers the program starts the library with, and the first parameter of a plain
    // mouse move.
    static constexpr int kMusmeddelande = 1025;
    static constexpr int kTangentmeddelande = 1026;
    static constexpr long kMusRorelse = 512;

protected:
    void leverera(int meddelande, long forstaParameter, qint64 alderMs = 0) {
        if (mottagare_)
            mottagare_(meddelande, forstaParameter, alderMs);
    }

private:
    Mottagare mottagare_;
};
