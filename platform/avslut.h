#pragma once

#include <functional>

// The end of the program. A request closes every open modal window, keeps new ones from opening and
// ends the message loop once control returns to it.
namespace avslut {

void begar();
bool begart();
// Windows that run a nested loop register themselves, so that the request can close them.
void registrera(void* nyckel, std::function<void()> stang);
void avregistrera(void* nyckel);
// Tests start each case afresh.
void aterstall();

} // namespace avslut
