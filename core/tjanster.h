#pragma once

class Klocka;
class Timerfabrik;
class Meddelanden;
class Ljud;
class Webboppnare;
class Fonsterfabrik;
class Notisikon;
class Aktivitetskalla;
class Skrivbord;
class Fangstkalla;
namespace historik {
class Historiklager;
}

// The desktop seams in force: the real ones in the program, fakes in tests. One process-wide set,
// reached directly, as the program's other shared objects are.
struct Tjanster {
    Klocka* klocka = nullptr;
    Timerfabrik* timers = nullptr;
    Meddelanden* meddelanden = nullptr;
    Ljud* ljud = nullptr;
    Webboppnare* webb = nullptr;
    Fonsterfabrik* fonster = nullptr;
    Notisikon* notisikon = nullptr;
    Aktivitetskalla* aktivitet = nullptr;
    Skrivbord* skrivbord = nullptr;
    Fangstkalla* fangst = nullptr;
    historik::Historiklager* historik = nullptr; // none: nothing is recorded
};

Tjanster& tjanster();
