#pragma once

// The drawn figure: the two models' looks, and a scene (wall, floor, office chair, figure) painted
// with QPainter into a QImage.

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>

#include "rorelse.h"

struct Utseende {
    QString namn;
    QColor hud, har, troja, byxor, skor;
    enum class Frisyr { Kort, Lang } frisyr = Frisyr::Kort;
    bool skagg = false;
    bool langaArmar = true; // long sleeves, else bare forearms
    double skala = 1.0;     // body size
    double axelbredd = 74, hoftbredd = 56;
};

// Reads the models' looks. Blocks of lines:
//   modell NAMN
//   hud|har|troja|byxor|skor RRGGBB   frisyr kort|lang   skagg ja|nej   armar langa|korta
//   skala TAL   axelbredd TAL   hoftbredd TAL
// Every key is required. Throws Kallfel.
QList<Utseende> lasModeller(const QString& text, const QString& kalla);

struct Scen {
    Vy vy = Vy::Fram;
    bool stol = true;
    Kamera kamera;
};

// Paints the scene with the figure in the pose; the same arguments give the same pixels.
void rita(QImage& bild, const Scen& scen, const Pose& pose, const Utseende& utseende);
QImage rita(int bredd, int hojd, const Scen& scen, const Pose& pose, const Utseende& utseende);
