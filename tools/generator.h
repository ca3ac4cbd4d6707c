#pragma once

// Turns the data sources into a complete data directory: the catalogue files, the films, the
// instruction and micro-pause texts, the preview and position pictures and the model pictures.

#include <QList>
#include <QString>
#include <map>

#include "figur.h"
#include "katalogdef.h"
#include "rorelse.h"

struct Kallor {
    Katalogdef katalog;
    QList<Utseende> modeller;
    std::map<quint16, Recept> recept;        // by exercise
    std::map<quint16, Tidslinje> tidslinjer; // by exercise
    Recept modellbild;
    std::map<quint16, QString> texter; // instruction texts by exercise
    QList<QString> mikrotexter;        // micro-pause texts 1..N in order

    const Utseende& modell(const QString& namn) const;
};

// Reads and checks every source under the folder. Throws Kallfel.
Kallor lasKallor(const QString& kalla);

// The film records, in ascending number.
QList<TFilmpost> filmposter(const Kallor& k);

struct Generatorval {
    QString kalla, mal;
    QList<quint16> bara; // render only these exercises' films and pictures; all when empty
    int tradar = 0;      // 0: one per core
    QString rutor;       // when set, every fifth frame of each film is also written there as PNG
};

// Writes the data directory. Without `bara` the media folders are emptied first, so that nothing
// stale remains. Throws Kallfel or std::runtime_error.
void generera(const Generatorval& val);
