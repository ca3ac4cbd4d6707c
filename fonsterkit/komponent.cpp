#include "fonsterkit/komponent.h"

#include <QFontMetrics>
#include <QImageReader>
#include <QPalette>
#include <QPixmapCache>

namespace komponent {

QFont typsnitt() {
    QFont f;
    f.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                   QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                   QStringLiteral("Nimbus Sans"), QStringLiteral("DejaVu Sans")});
    f.setPixelSize(11);
    return f;
}

QPixmap bmp(const QString& fil) {
    QImageReader lasare(fil, "bmp");
    lasare.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(lasare.read());
}

void grund(QWidget* fonster, const QColor& bakgrund) {
    fonster->setFont(typsnitt());
    fyll(fonster, bakgrund);
    // The style caches its drawings (some 30 kB of buttons a window) under the palette they were
    // drawn with, and a window's palettes are its own: once it goes, nothing can use them again.
    QObject::connect(fonster, &QObject::destroyed, [] { QPixmapCache::clear(); });
}

void passaIn(QWidget* w, const QString& text, int bredd) {
    QFont f = w->font();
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
    if (justering & Qt::AlignLeft)
        l->setIndent(1);
    l->setFrameStyle(QFrame::Box | QFrame::Plain);
    l->setLineWidth(1);
    textfarg(l, Qt::black);
    fyll(l, Qt::white);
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

void textbotten(QWidget* w, const QColor& farg) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Base, farg);
    w->setPalette(pal);
}

void fyll(QWidget* w, const QColor& farg) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, farg);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

void textfarg(QWidget* w, const QColor& farg) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, farg);
    pal.setColor(QPalette::Text, farg);
    w->setPalette(pal);
}

void Klickbar::mousePressEvent(QMouseEvent* e) {
    nere_ = e->button() == Qt::LeftButton;
    e->accept();
}

void Klickbar::mouseReleaseEvent(QMouseEvent* e) {
    const bool klick = nere_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    nere_ = false;
    e->accept();
    if (klick && vidKlick)
        vidKlick();
}

} // namespace komponent
