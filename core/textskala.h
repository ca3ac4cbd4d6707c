#pragma once

#include <QStringView>

// How much larger the windows are drawn for the desktop's font: the rule, apart from where the font
// and the desktop are read.
namespace textskala {

// The largest factor: the tallest window (the exercise window, 421 pixels) still fits a screen of 900
// lines.
inline constexpr double kStorstaFaktor = 2.0;

// The size in points of the font a desktop has before the user changes it, by the names in
// XDG_CURRENT_DESKTOP ("ubuntu:GNOME" is GNOME); elsewhere the size of Qt's own generic theme.
double standardpunkter(QStringView skrivbord);

// The desktop's font against its default size: 1 at the default and below it (Qt never scales its
// windows down), at most kStorstaFaktor; 1 for a font without a size in points.
double faktor(double punkter, double standard);

} // namespace textskala
