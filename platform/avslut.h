#pragma once

#include <functional>

// The end of the program. A request closes every open modal window, keeps new ones from opening and
// ends the message loop once control returns to it.
namespace avslut {

// A non-zero code says the program ends because it could not go on; the first one given is kept.
void begar(int kod = 0);
bool begart();
// What the process returns: 0 unless a request gave a code.
int slutkod();
// Windows that run a nested loop register themselves, so that the request can close them.
void registrera(void* nyckel, std::function<void()> stang);
void avregistrera(void* nyckel);
// Tests start each case afresh.
void aterstall();

} // namespace avslut
