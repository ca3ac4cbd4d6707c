#pragma once

#include "core/schemalaggare.h"

// The desktop around the scheduler through the seams in force: the program's and the tests' alike.
class Skrivbordsomgivning : public Schemaomgivning {
public:
    Upptagen upptagen() override;
    bool samtal() override;
    bool avslutBegart() override;
    void upplysning(const QString& text) override;
    void skyddat(const std::function<void()>& handlare) override;
};
