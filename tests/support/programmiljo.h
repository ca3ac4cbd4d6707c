#pragma once

#include "app/Main1.h"
#include "tests/support/schemamiljo.h"

#include <memory>

// The whole program on fakes: the scheduler's environment with the real main window around it.
class Programmiljo : public Schemamiljo {
protected:
    ~Programmiljo() override;

    // Creates the main window and runs its start-up.
    void starta() override;

    std::unique_ptr<TMainform> mf;
};
