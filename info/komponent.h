#pragma once

#include "platform/utseende.h"

#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QString>
#include <QWidget>
#include <algorithm>
#include <functional>

// Building blocks of the program's small windows, which are laid out in fixed pixel positions: each
// component a named child, so that tests find it by its name.
namespace komponent {

// A child of the given kind with its name, at a position; with a size, or 0 x 0 for one that the
// caller sizes to its content.
template <class T> T* skapa(QWidget* far, const char* namn, int x, int y, int bredd = -1, int hojd = -1) {
    return placera<T>(far, namn, x, y, std::max(bredd, 0), std::max(hojd, 0));
}

// Makes the letters of a component narrower, then smaller (down to 8 pixels), until the text fits the width:
// the windows keep their fixed positions with whatever font the desktop gives.
void passaIn(QWidget* w, const QString& text, int bredd);
// A label sized to its text, which stays inside its parent.
QLabel* etikett(QWidget* far, const char* namn, const QString& text, int x, int y,
                const QColor& farg = Qt::black);
// The teal panel with a thin border that holds a window's content.
QFrame* panel(QWidget* far, const char* namn, int x, int y, int bredd, int hojd);
// The small white title tab that overlaps a panel's top edge.
QLabel* titelflik(QWidget* far, const char* namn, const QString& text, int x, int y, int bredd, int hojd);
// A white background for the whole window.
void vitBakgrund(QWidget* w);
// Text in one colour on a label or a text field.
void textfarg(QWidget* w, const QColor& farg);

// A label that reacts to a click of the left button (released over it), as a link does.
class Klickbar : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> vidKlick;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    bool nere_ = false;
};

} // namespace komponent
