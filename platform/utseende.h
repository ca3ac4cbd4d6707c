#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

// What the program's windows share: their panel colour, their font, and the way a component is
// named (its design name, so that tests find it) and placed at its fixed position.

inline const QColor kPanelfarg(0, 100, 100);

// MS Sans Serif 8 pt, the font the fixed layouts are measured for, or the nearest in width: the fonts
// with Arial's metrics come before the wider DejaVu Sans.
inline QFont fonstertypsnitt() {
    QFont typsnitt;
    typsnitt.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                          QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                          QStringLiteral("Nimbus Sans"), QStringLiteral("DejaVu Sans")});
    typsnitt.setPixelSize(11);
    return typsnitt;
}

template <class T> T* placera(T* w, const char* namn, const QRect& plats) {
    w->setObjectName(QLatin1String(namn));
    w->setGeometry(plats);
    return w;
}

template <class T> T* placera(QWidget* foralder, const char* namn, int x, int y, int bredd, int hojd) {
    return placera(new T(foralder), namn, QRect(x, y, bredd, hojd));
}
