/*
 * Dresses and builds Qt widgets at fixed pixel positions, fitting texts to the room they have.
 * Texts are measured in the widget's own font, so that font must be in place before a text is
 * fitted. Colours are set in a copy of the widget's palette, which leaves its other roles alone.
 * In Klickbar, mouse and keyboard both end in vidKlick.
 */
#include "fonsterkit/komponent.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QImageReader>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QPixmapCache>
#include <algorithm>
#include <cmath>

namespace komponent {

// Sized in pixels, so the screen's dots per inch don't change it.
QFont typsnitt() {
    QFont f;
    f.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                   QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                   QStringLiteral("Nimbus Sans"), QStringLiteral("DejaVu Sans")});
    f.setPixelSize(11);
    return f;
}

// Only the BMP reader is tried; a failed read gives a null pixmap.
QPixmap bmp(const QString& fil) {
    QImageReader lasare(fil, "bmp");
    lasare.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(lasare.read());
}

// Call it once a window: each call adds another connection.
void grund(QWidget* fonster, const QColor& bakgrund) {
    fonster->setFont(typsnitt());
    fyll(fonster, bakgrund);
    // The style caches its drawings (some 30 kB of buttons a window) under the palette they were
    // drawn with, and a window's palettes are its own: once it goes, nothing can use them again.
    QObject::connect(fonster, &QObject::destroyed, [] { QPixmapCache::clear(); });
}

// Condenses the text first, then shrinks it pixel by pixel down to 8, where it may still be too
// wide. It starts from the present font, so a shorter text later doesn't get the larger size back.
void passaIn(QWidget* w, const QString& text, int bredd) {
    QFont f = w->font();
    // A font set in points has pixel size -1; three quarters of its height stands in, so 16 gives
    // 12.
    if (f.pixelSize() <= 0)
        f.setPixelSize(QFontMetrics(f).height() * 3 / 4);
    const auto passar = [&] { return QFontMetrics(f).horizontalAdvance(text) <= bredd; };
    if (!passar())
        f.setStretch(QFont::SemiCondensed);
    while (f.pixelSize() > 8 && !passar())
        f.setPixelSize(f.pixelSize() - 1);
    if (f != w->font())
        w->setFont(f);
}

void formaEtikett(QLabel* l, const QRect& plats, const QColor& farg) {
    l->setGeometry(plats);
    textfarg(l, farg);
    if (!plats.isEmpty()) {
        passaIn(l, l->text(), plats.width());
        return;
    }
    // An empty rectangle gives only the position: at x 20 in a parent 300 wide, the text may take
    // 276 pixels. The font comes before adjustSize, which measures with it.
    if (QWidget* far = l->parentWidget())
        passaIn(l, l->text(), far->width() - plats.x() - 4);
    l->adjustSize();
}

QFrame* panel(QWidget* far, const char* namn, const QRect& plats, const QColor& fyllning) {
    auto* p = placera(new QFrame(far), namn, plats);
    p->setFrameStyle(QFrame::Box | QFrame::Plain);
    p->setLineWidth(1);
    QPalette pal = p->palette();
    pal.setColor(QPalette::WindowText, Qt::black); // the border
    p->setPalette(pal);
    if (fyllning.isValid())
        fyll(p, fyllning);
    return p;
}

QLabel* titelflik(QWidget* far, const char* namn, const QString& text, const QRect& plats,
                  Qt::Alignment justering) {
    auto* l = placera(new QLabel(text, far), namn, plats);
    l->setAlignment(justering | Qt::AlignVCenter);
    // Otherwise a framed label indents by half the width of an x.
    if (justering & Qt::AlignLeft)
        l->setIndent(1);
    l->setFrameStyle(QFrame::Box | QFrame::Plain);
    l->setLineWidth(1);
    textfarg(l, Qt::black);
    fyll(l, Qt::white);
    // A text 60 wide needs 60 + 2 + 2 = 64 pixels; a narrower tab grows to the right.
    const int behov = l->fontMetrics().horizontalAdvance(text) + 2 * l->frameWidth() + 2;
    if (behov > plats.width())
        l->resize(behov, plats.height());
    l->raise();
    return l;
}

QPlainTextEdit* lastext(QWidget* far, const char* namn, const QString& text, const QRect& plats,
                        const QColor& botten) {
    auto* m = placera(new QPlainTextEdit(text, far), namn, plats);
    m->setReadOnly(true);
    m->setFrameStyle(QFrame::NoFrame);
    m->setFocusPolicy(Qt::ClickFocus);
    m->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    textbotten(m, botten);
    return m;
}

void namnge(QWidget* w, const QString& namn, const QString& beskrivning) {
    w->setAccessibleName(namn);
    if (!beskrivning.isEmpty())
        w->setAccessibleDescription(beskrivning);
    // A drop-down list is read by its parts too: its text field and the list that opens.
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        if (c->lineEdit())
            namnge(c->lineEdit(), namn, beskrivning);
        namnge(c->view(), namn, beskrivning);
    }
}

void namngeFalt(QWidget* falt, QLabel* fore, const QLabel* efter) {
    fore->setBuddy(falt);
    QString namn = fore->text().trimmed();
    if (namn.endsWith(QLatin1Char(':')))
        namn.chop(1);
    namnge(falt, namn, efter ? efter->text().trimmed() : QString());
}

// The WCAG contrast ratio, the same in either order: 1 for equal colours, 1.05 / 0.05 = 21 for
// black and white.
double kontrast(const QColor& a, const QColor& b) {
    const auto luminans = [](const QColor& c) {
        const auto kanal = [](double v) {
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * kanal(c.redF()) + 0.7152 * kanal(c.greenF()) + 0.0722 * kanal(c.blueF());
    };
    const double la = luminans(a), lb = luminans(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

void textbotten(QWidget* w, const QColor& farg) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Base, farg);
    w->setPalette(pal);
}

void fyll(QWidget* w, const QColor& farg) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, farg);
    w->setPalette(pal);
    // Without this a child widget lets its parent's ground show through.
    w->setAutoFillBackground(true);
}

void textfarg(QWidget* w, const QColor& farg) {
    QPalette pal = w->palette();
    // Labels and plain frames draw with WindowText, text fields with Text.
    pal.setColor(QPalette::WindowText, farg);
    pal.setColor(QPalette::Text, farg);
    w->setPalette(pal);
}

void Klickbar::keyPressEvent(QKeyEvent* e) {
    const int k = e->key();
    // Enter on the keypad carries KeypadModifier, so that modifier is allowed; with Ctrl, Shift or
    // Alt the key goes to QLabel.
    if ((k == Qt::Key_Space || k == Qt::Key_Return || k == Qt::Key_Enter) &&
        (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && vidKlick) {
        e->accept();
        vidKlick();
        return;
    }
    QLabel::keyPressEvent(e);
}

void Klickbar::paintEvent(QPaintEvent* e) {
    QLabel::paintEvent(e);
    if (!hasFocus())
        return;
    // Nothing else shows a keyboard user where the focus stands.
    QPainter p(this);
    p.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
    // drawRect reaches one pixel past the width and height, so -2 leaves the same one-pixel margin
    // on every side.
    p.drawRect(rect().adjusted(1, 1, -2, -2));
}

void Klickbar::mousePressEvent(QMouseEvent* e) {
    nere_ = e->button() == Qt::LeftButton;
    e->accept();
}

void Klickbar::mouseReleaseEvent(QMouseEvent* e) {
    // Dragging off the label before letting go cancels the click.
    const bool klick = nere_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    nere_ = false;
    e->accept();
    if (klick && vidKlick)
        vidKlick();
}

} // namespace komponent
