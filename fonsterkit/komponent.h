#pragma once

#include "platform/utseende.h"

#include <QColor>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>

// The building blocks of every window of the program. The windows are laid out in fixed pixel
// positions: each component is a named child (tests find it by its name) at its place, in the one
// window font.
namespace komponent {

// The window font: MS Sans Serif 8 pt (11 pixels), the font the fixed layouts are measured for, or the
// nearest in width; the fonts with Arial's metrics come before the wider DejaVu Sans.
QFont typsnitt();

// A BMP picture, read as the BMP it is by Qt's own reader (guessing the format would load every
// image plugin); a null pixmap when the file cannot be read.
QPixmap bmp(const QString& fil);

// Gives a window the window font and fills its background with one colour.
void grund(QWidget* fonster, const QColor& bakgrund);

// A component with its name, at its place.
template <class T> T* placera(T* w, const char* namn, const QRect& plats) {
    w->setObjectName(QLatin1String(namn));
    w->setGeometry(plats);
    return w;
}

// A new child of the given kind with its name, at a position; with a size, or 0 x 0 for one that the
// caller sizes to its content.
template <class T> T* skapa(QWidget* far, const char* namn, int x, int y, int bredd = 0, int hojd = 0) {
    return placera(new T(far), namn, QRect(x, y, bredd, hojd));
}

// Makes the letters of a component narrower, then smaller (down to 8 pixels), until the text fits the
// width: the windows keep their fixed positions with whatever font the desktop gives.
void passaIn(QWidget* w, const QString& text, int bredd);

// Text in one colour at its place on a label, which an empty size sizes to its text, inside its parent;
// a given size is kept, and the text fits its width.
void formaEtikett(QLabel* l, const QRect& plats, const QColor& farg);

// A label (or a Klickbar, for a link) with its text in one colour at its place; see formaEtikett.
template <class T = QLabel>
T* etikett(QWidget* far, const char* namn, const QString& text, const QRect& plats,
           const QColor& farg = Qt::black) {
    auto* l = new T(text, far);
    l->setObjectName(QLatin1String(namn));
    formaEtikett(l, plats, farg);
    return l;
}

// A flat panel with a thin black border, filled with one colour; without a colour it shows what lies
// beneath.
QFrame* panel(QWidget* far, const char* namn, const QRect& plats, const QColor& fyllning = QColor());

// The small white title tab that overlaps a panel's top edge; a text wider than the tab widens it
// rather than being cut.
QLabel* titelflik(QWidget* far, const char* namn, const QString& text, const QRect& plats,
                  Qt::Alignment justering = Qt::AlignCenter);

// A read-only text on a ground of one colour, without a frame or scroll bars, that takes the keyboard
// focus only by a click.
QPlainTextEdit* lastext(QWidget* far, const char* namn, const QString& text, const QRect& plats,
                        const QColor& botten);

// What a screen reader speaks for a control: the words a sighted user reads beside it, and the text
// that follows it as its description.
void namnge(QWidget* w, const QString& namn, const QString& beskrivning = {});
// A field named by its label: the label becomes its buddy, and the label's text without its colon its
// name; the text after the field, if any, its description.
void namngeFalt(QWidget* falt, QLabel* fore, const QLabel* efter = nullptr);

// The contrast ratio of two colours by their relative luminance, 1 to 21.
double kontrast(const QColor& a, const QColor& b);

// A background of one colour behind a component's own painting.
void fyll(QWidget* w, const QColor& farg);
// The ground of a text field or text view.
void textbotten(QWidget* w, const QColor& farg);
// Text in one colour on a label or a text field.
void textfarg(QWidget* w, const QColor& farg);

// A picture or a link that acts on a click of the left button: pressed on it and released over it, as
// a push button does. Moving away before the release takes the click back, and the release never lands
// in a window that the click opened or uncovered.
// One that takes the keyboard focus acts on Space and Enter as well.
class Klickbar : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> vidKlick;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    bool nere_ = false;
};

} // namespace komponent
