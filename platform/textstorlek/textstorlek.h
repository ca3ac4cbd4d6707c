#pragma once

#include <QStringView>

class QPlatformTheme;

// The windows follow the desktop's font size as they follow its DPI setting: Qt's high-DPI scale
// grows text, layout and pictures together, so nothing of a window laid out by pixel is cut off.
namespace textstorlek {

// Scales by the platform theme's font against the default size of the desktop in XDG_CURRENT_DESKTOP.
// Call after the application object and before any window. Returns the factor (1: nothing changed).
double anpassa();

// The same for a given theme and desktop, for a test.
double anpassa(const QPlatformTheme* tema, QStringView skrivbord);

} // namespace textstorlek
