#pragma once

#include "platform/aktivitetskalla.h"
#include "platform/riktiga.h"

#include <memory>

// The sources the program can choose among at start; each returns null where the desktop does not
// offer it.
std::unique_ptr<Aktivitetskalla> skapaWaylandTomgang();
std::unique_ptr<Aktivitetskalla> skapaMutterTomgang();
std::unique_ptr<Aktivitetskalla> skapaSkarmslackareTomgang();
