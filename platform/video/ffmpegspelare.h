#pragma once

// The player's earlier name, which its tests and benchmark were written against.
#include "platform/video/mpeg2spelare.h"

using FfmpegSpelare = Mpeg2Spelare;
