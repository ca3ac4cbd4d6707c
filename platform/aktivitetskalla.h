#pragma once

#include <cstdint>
#include <functional>

// The activity hook library's contract: after a start call with a native window and a message
// number the library delivers that message to the window for each keyboard or mouse notification,
// on the window's own thread. The first parameter of a mouse notification is 512 for a plain move.
class Aktivitetskalla {
public:
    using Mottagare = std::function<void(int meddelande, long forstaParameter)>;

    virtual ~Aktivitetskalla() = default;
    virtual void startaMus(std::uintptr_t fonster, int meddelande) = 0;
    virtual void startaTangentbord(std::uintptr_t fonster, int meddelande) = 0;
    virtual void stoppaMus() = 0;
    virtual void stoppaTangentbord() = 0;

    // Where the messages that arrive at the window go.
    void sattMottagare(Mottagare m) { mottagare_ = std::move(m); }

protected:
    void leverera(int meddelande, long forstaParameter) {
        if (mottagare_)
            mottagare_(meddelande, forstaParameter);
    }

private:
    Mottagare mottagare_;
};
