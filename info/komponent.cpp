/*
 * Creates and styles the labels, panels and tabs of windows with fixed positions, and turns mouse
 * presses on a label into clicks. Colours are set through a copy of the widget's palette, so the
 * roles not named keep their values. Labels are fitted to their parent's width as they are made,
 * so the parent must have its size by then.
 */
#include "info/komponent.h"

#include <QFontMetrics>
#include <QPalette>

namespace komponent {

void passaIn(QWidget* w, const QString& text, int bredd) {
    QFont f = w->font();
    // A font set in points has no pixel size (-1), and the loop below needs one: a height of 20
    // gives 15.
    if (f.pixelSize() <= 0)
        f.setPixelSize(QFontMetrics(f).height() * 3 / 4);
    // Measures f by reference, so each call sees the latest change.
    const auto passar = [&] { return QFontMetrics(f).horizontalAdvance(text) <= bredd; };
    if (!passar())
        f.setStretch(QFont::SemiCondensed);
    // At 8 pixels it stops even if the text is still too wide.
    while (f.pixelSize() > 8 && !passar())
        f.setPixelSize(f.pixelSize() - 1);
    if (f != w->font())
        w->setFont(f);
}

QLabel* etikett(QWidget* far, const char* namn, const QString& text, int x, int y, const QColor& farg) {
    auto* l = skapa<QLabel>(far, namn, x, y);
    l->setText(text);
    textfarg(l, farg);
    // Leaves 4 pixels free at the right: a parent 240 wide and x = 24 give 212. Without a parent
    // there is no width to fit.
    if (far)
        passaIn(l, text, far->width() - x - 4);
    l->adjustSize();
    return l;
}

QFrame* panel(QWidget* far, const char* namn, int x, int y, int bredd, int hojd) {
    auto* p = skapa<QFrame>(far, namn, x, y, bredd, hojd);
    p->setFrameStyle(QFrame::Box | QFrame::Plain);
    p->setLineWidth(1);
    QPalette pal = p->palette();
    pal.setColor(QPalette::Window, kPanelfarg);
    pal.setColor(QPalette::WindowText, Qt::black); // the border
    p->setPalette(pal);
    // Without this a child widget does not paint its Window colour.
    p->setAutoFillBackground(true);
    return p;
}

QLabel* titelflik(QWidget* far, const char* namn, const QString& text, int x, int y, int bredd, int hojd) {
    auto* l = skapa<QLabel>(far, namn, x, y, bredd, hojd);
    l->setText(text);
    l->setAlignment(Qt::AlignCenter);
    l->setFrameStyle(QFrame::Box | QFrame::Plain);
    l->setLineWidth(1);
    QPalette pal = l->palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    l->setPalette(pal);
    l->setAutoFillBackground(true);
    // Lifts the tab above the siblings that exist so far, so it may be created before or after its
    // panel.
    l->raise();
    return l;
}

void vitBakgrund(QWidget* w) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, Qt::white);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

void textfarg(QWidget* w, const QColor& farg) {
    QPalette pal = w->palette();
    // Labels draw with WindowText and text fields with Text, so both are set.
    pal.setColor(QPalette::WindowText, farg);
    pal.setColor(QPalette::Text, farg);
    w->setPalette(pal);
}

void Klickbar::mousePressEvent(QMouseEvent* e) {
    nere_ = e->button() == Qt::LeftButton;
    e->accept();
}

void Klickbar::mouseReleaseEvent(QMouseEvent* e) {
    // The label receives the release even when the pointer has left it, so the position is
    // checked: dragging away cancels the click.
    const bool klick = nere_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    // Cleared before the callback runs, so the press is over whatever vidKlick does.
    nere_ = false;
    e->accept();
    if (klick && vidKlick)
        vidKlick();
}

} // namespace komponent
