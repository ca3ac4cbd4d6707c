#pragma once

#include <QColor>

// The colour that the program's windows, icons and pictures share: the teal of the panels.
inline const QColor kPanelfarg(0, 100, 100);
