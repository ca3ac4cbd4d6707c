#pragma once

#include <QString>

class QDialog;
class QWidget;

enum class Ikon { Ingen, Information, Fraga, Varning, Fel };
enum class Knappar { OK, JaNej };
enum class Svar { OK, Ja, Nej };

struct Ruta {
    QString rubrik;
    QString text;
    Ikon ikon = Ikon::Ingen;
    Knappar knappar = Knappar::OK;
    bool systemmodal = false;
    // The window that raised the box: the box blocks it and stays above it. None for a box that no
    // open window raised.
    QWidget* agare = nullptr;
};

// Message boxes. Button texts are "Ja", "Nej" and "OK".
class Meddelanden {
public:
    virtual ~Meddelanden() = default;
    virtual Svar visa(const Ruta& ruta) = 0;
};

// Makes a box window-modal to the window of its owner, a child of that window (so that it blocks it
// and the window manager keeps it above, also above an always-on-top window) and centred on it; a
// box without an owner, or whose owner is not shown, is centred on the screen and blocks nothing,
// so the tray menu stays usable either way.
void gorAgd(QDialog& box, const Ruta& ruta);

// The program's boxes, through the message-box seam in force. The owner is the dialog or break
// window that raises the box; nullptr only where no window of the program is open.
namespace ruta {
// "Fråga!", question icon, Ja and Nej, system-modal; true only for Ja.
bool fraga(const QString& text, QWidget* agare);
// A plain notice: the application title "Rastino" and one OK button.
void upplysning(const QString& text, QWidget* agare = nullptr);
// A notice with its own caption and icon (information, warning or error).
void visa(const QString& rubrik, const QString& text, Ikon ikon, QWidget* agare = nullptr);
// The same notice, system-modal: above every other window.
void visaOverst(const QString& rubrik, const QString& text, Ikon ikon, QWidget* agare);
} // namespace ruta
