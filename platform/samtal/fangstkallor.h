#pragma once

#include "core/samtal.h"

// The desktop's sources of captures, each loaded on first use; nothing when it cannot be reached.
std::optional<std::vector<Fangst>> pipewireFangster();
std::optional<std::vector<Fangst>> pulseFangster();
// The camera devices that other processes of this user hold open.
std::vector<Fangst> enhetsFangster();
