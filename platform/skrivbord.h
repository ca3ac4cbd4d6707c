#pragma once

#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <memory>

class QWidget;

// One monitor: its whole area and the part that panels leave free.
struct Bildskarm {
    QRect yta;
    QRect ledig;
};

// What the break windows ask of the desktop and the window manager: where the user is (the monitor
// under the pointer), whether the user is busy with something that a break must not cover (a
// fullscreen window, do-not-disturb), and the few window-manager hints that Qt does not set.
class Skrivbord {
public:
    virtual ~Skrivbord() = default;

    // The monitor that holds the pointer; the primary one when none does.
    virtual Bildskarm pekarensSkarm() const = 0;
    // The active window covers its monitor in fullscreen. Asked only when a break is due.
    virtual bool helskarm() = 0;
    // The desktop's do-not-disturb switch is on.
    virtual bool storEj() = 0;
    // A compositor blends translucent windows with what lies behind them.
    virtual bool blandar() = 0;
    // The part of the screen at the given place, in virtual-desktop coordinates; null when it cannot
    // be read.
    virtual QPixmap bakom(const QRect& yta) = 0;
    // The window may be minimized although it shows no minimize button.
    virtual void tillatMinimering(QWidget* fonster) = 0;
    // The window's taskbar button asks for attention.
    virtual void sattBradskande(QWidget* fonster, bool bradskande) = 0;
    // The window takes the focus from the one the user works in, as the window manager allows it.
    virtual void aktivera(QWidget* fonster) = 0;
};

// The desktop in force; without one, a plain Qt desktop (monitors from QScreen, nothing busy).
Skrivbord& skrivbord();

// The top-left corner that centres a window of the given size in an area.
QPoint centrerad(const QRect& yta, const QSize& storlek);
// Moves a window to the centre of the monitor under the pointer: of its free part, or of all of it.
void centreraVidPekaren(QWidget* fonster, bool ledig = true);

std::unique_ptr<Skrivbord> skapaQtSkrivbord();
// On X11 the window manager's state and hints through XCB; elsewhere the plain Qt desktop.
std::unique_ptr<Skrivbord> skapaSkrivbord();
