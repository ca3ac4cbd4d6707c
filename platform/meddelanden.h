#pragma once

#include <QString>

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
    QWidget* agare = nullptr;
};

// Message boxes. Button texts are "Ja", "Nej" and "OK".
class Meddelanden {
public:
    virtual ~Meddelanden() = default;
    virtual Svar visa(const Ruta& ruta) = 0;
};

// The program's boxes, through the message-box seam in force.
namespace ruta {
// "Fråga!", question icon, Ja and Nej, system-modal; true only for Ja.
bool fraga(const QString& text, QWidget* agare = nullptr);
// A plain notice: the application title "Rastino" and one OK button.
void upplysning(const QString& text);
// A notice with its own caption and icon (information, warning or error).
void visa(const QString& rubrik, const QString& text, Ikon ikon);
} // namespace ruta
