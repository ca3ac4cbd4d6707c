#pragma once

#include <QtGlobal>
#include <memory>

// The program's random draws go through this, so that tests can put a scripted source in its place.
class Slumpkalla {
public:
    virtual ~Slumpkalla() = default;
    // A uniform integer r with 0 <= r < n; 0 when n is 0.
    virtual quint32 dra(quint32 n) = 0;
};

// A generator seeded from the clock.
std::unique_ptr<Slumpkalla> skapaKlockslump();
