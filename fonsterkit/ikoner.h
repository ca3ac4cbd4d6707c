#pragma once

#include <QIcon>
#include <QPixmap>

// The program's symbol, drawn in code so that it is sharp at every size: a yellow figure at a screen.
namespace ikoner {

enum class Variant {
    Program,      // on the program's teal ground: the program icon
    Vanlig,       // mode Aktiverad
    Overstruken,  // mode Avstängd: crossed out by a red bar
    RodBotten,    // blinking: on a red ground
    RodMarkering, // mode Manuell: the mark on the screen in red
    Pausad        // a pause from the tray: a pause mark in front of the symbol
};

QPixmap rita(Variant v, int storlek);
// Drawn at each size the first time it is shown at that size; offers 16, 32 and 48 pixels.
QIcon ikon(Variant v);
// The 12 x 12 picture of the menu item "&Öva nu": an exclamation mark.
QPixmap utropstecken(int storlek = 12);

} // namespace ikoner
