/*
 * Paints the start-up picture and shows it in a frameless, topmost dialog that ends with accept().
 * A show event from the program starts a timer of kVisningstidMs; its expiry, a click on the
 * picture and a click on the address all close the dialog, and the last one opens the web site
 * first. The timer's handler calls back into the dialog, so the destructor stops and releases it.
 */
#include "info/splashform.h"

#include "core/tjanster.h"
#include "fonsterkit/ikoner.h"
#include "fonsterkit/komponent.h"
#include "info/webbplats.h"
#include "platform/skrivbord.h"
#include "platform/webboppnare.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>

using namespace komponent;

namespace {
constexpr int kVisningstidMs = 2000;
}

QPixmap splashbild() {
    QPixmap bild(391, 151);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // Both end points have x = 0, so the colour changes only from top to bottom; the 0.55 stop
    // falls at about y = 83.
    QLinearGradient grund(0, 0, 0, 151);
    grund.setColorAt(0, Qt::white);
    grund.setColorAt(0.55, QColor(246, 246, 246));
    grund.setColorAt(1, QColor(218, 222, 222));
    p.fillRect(bild.rect(), grund);

    // The thin line that crosses the picture, behind the emblem.
    p.setPen(QPen(QColor(0, 100, 100, 150), 1));
    // With antialiasing on, a one-pixel line centred on y = 104.5 fills one row exactly; at a
    // whole number it would blur over two.
    p.drawLine(QPointF(0, 104.5), QPointF(391, 104.5));

    p.drawPixmap(22, 24, ikoner::rita(ikoner::Variant::Program, 96));

    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(58);
    f.setBold(true);
    p.setFont(f);
    p.setPen(kPanelfarg);
    p.drawText(QRect(134, 24, 250, 78), Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("Rastino"));

    QFont liten(QStringLiteral("DejaVu Sans"));
    liten.setPixelSize(12);
    liten.setItalic(true);
    p.setFont(liten);
    p.setPen(QColor(70, 90, 90));
    p.drawText(QRect(138, 108, 250, 16), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("en paus i taget"));
    return bild;
}

TSplash::TSplash(QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("Splash"));
    setWindowTitle(QStringLiteral("Rastino"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setWindowIcon(ikoner::ikon(ikoner::Variant::Program));
    setFixedSize(391, 151);
    grund(this, Qt::white);

    Image1 = skapa<Klickbar>(this, "Image1", 0, 0, 391, 151);
    Image1->setPixmap(splashbild());
    namnge(Image1, QStringLiteral("Rastino, startbild"));
    Label1 = skapa<Klickbar>(this, "Label1", 256, 128, 120, 13);
    Label1->setText(webbplats());
    textfarg(Label1, QColor(0, 70, 70));
    Label1->setCursor(Qt::PointingHandCursor);
    // The address stays inside the picture: narrower and smaller letters for a long address, and at the
    // last resort a start further left.
    constexpr int kHoger = 391 - 4;
    passaIn(Label1, webbplats(), kHoger - 256);
    const QFontMetrics fm(Label1->font());
    // Measured after passaIn, which may have changed the font. An address 150 pixels wide gives
    // bredd 152 and a start at 387 - 152 = 235; a short one keeps 120 pixels and starts at 256.
    const int bredd = std::max(120, fm.horizontalAdvance(webbplats()) + 2);
    Label1->setGeometry(std::min(256, kHoger - bredd), 128, bredd, std::max(13, fm.height()));

    Image1->vidKlick = [this] { Image1Click(); };
    Label1->vidKlick = [this] { Label1Click(); };
    centreraVidPekaren(this);
}

TSplash::~TSplash() {
    FormDestroy();
}

void TSplash::FormShow() {
    if (splashtimer || !tjanster().timers)
        return;
    // If no timer can be had, the splash stays until the user closes it.
    splashtimer = tjanster().timers->skapa();
    if (!splashtimer)
        return;
    splashtimer->sattIntervall(kVisningstidMs);
    // The handler is in place before the timer is switched on.
    splashtimer->sattHandlare([this] { splashtimerTimer(); });
    splashtimer->sattPa(true);
}

void TSplash::Image1Click() {
    accept();
}

void TSplash::Label1Click() {
    tjanster().webb->oppna(webbadress());
    accept();
}

void TSplash::FormDestroy() {
    if (splashtimer)
        splashtimer->sattPa(false);
    splashtimer.reset();
}

void TSplash::splashtimerTimer() {
    // One shot; a request that comes when the window has already closed does nothing.
    splashtimer->sattPa(false);
    if (isVisible())
        accept();
}

void TSplash::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, as when a minimised window is restored,
    // and must not start the timer.
    if (!e->spontaneous())
        FormShow();
}

void TSplash::keyPressEvent(QKeyEvent* e) {
    // The splash has no key handler: Escape does not close it.
    if (e->key() == Qt::Key_Escape) {
        // Not passed on, because QDialog would reject the dialog on Escape.
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}
