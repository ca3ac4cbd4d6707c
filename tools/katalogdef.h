#pragma once

// The catalogue definition: the exercises and films of the data directory, as a readable table.

#include <QList>
#include <QString>

#include "core/textklass.h"

struct Filmdef {
    quint16 nummer = 0;
    quint16 ovning = 0;
    QString modell;
    int bredd = 0, hojd = 0;
    bool pip = false;
};

struct Katalogdef {
    QList<TOvningspost> ovningar; // in the order of the definition
    QList<Filmdef> filmer;

    const TOvningspost* ovning(quint16 nummer) const;
    const Filmdef* film(quint16 nummer) const;
    QList<const Filmdef*> filmerAv(quint16 ovning) const; // ascending film number
};

// The largest video picture the exercise window has room for.
inline constexpr int kMaxBredd = 339;
inline constexpr int kMaxHojd = 334;

// Reads the definition. Two sections of rows with fields separated by '|' (# starts a comment):
//   [ovningar]   nummer | prioriterad|normal | vald|ej vald | namn
//   [filmer]     nummer | övning | modell | BREDDxHÖJD | pip|-
// Numbers are unique and 1..65535, films name a defined exercise, names fit their records in
// Windows-1252, pictures are at most 339 x 334 and a multiple of 2 on each side. Throws Kallfel.
Katalogdef lasKatalogdef(const QString& text, const QString& kalla);
