/*
 * Shows a small warning picture that changes colour and beeps on a tick count, then closes by
 * itself or on a click. The caller runs forbered before showing the window, since the first show
 * event copies the screen behind the geometry set there. From then on BlinkTimer drives everything
 * through blinkraknare, and stannakvar decides which of two limits ends it.
 */
#include "breaks/Blinkfonster.h"

#include "core/globalaparametrar.h"
#include "core/ljud.h"
#include "core/tjanster.h"
#include "fonsterkit/ikoner.h"
#include "fonsterkit/komponent.h"
#include "platform/skrivbord.h"

#include <QLabel>
#include <QPainter>

namespace {

const QColor kMorkOliv(85, 107, 47);
const QColor kRod(215, 30, 30);

} // namespace

QPixmap ritaBlinkbild(const QColor& botten) {
    const int s = TBlinkform::kBildstorlek;
    QPixmap bild(s, s);
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(botten);
    p.drawRoundedRect(QRectF(0, 0, s, s), 6, 6);
    p.drawPixmap(0, 0, ikoner::rita(ikoner::Variant::Vanlig, s));
    return bild;
}

TBlinkform::TBlinkform(std::function<void()> vidHoppaOver, QWidget* parent)
    // Left to the window manager: Qt gives a modal window that bypasses it the X input focus directly.
    : QDialog(parent,
              Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
    , hoppaOver(std::move(vidHoppaOver)) {
    setObjectName(QStringLiteral("Blinkform"));
    setWindowTitle(QStringLiteral("Rastino"));
    // The user is typing elsewhere: the warning must not take the keyboard.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    komponent::grund(this, palette().color(QPalette::Button));
    resize(kBildstorlek, kBildstorlek);

    auto* bild = komponent::skapa<komponent::Klickbar>(this, "Image1", 0, 0, kBildstorlek, kBildstorlek);
    bild->setAttribute(Qt::WA_TranslucentBackground);
    bild->vidKlick = [this] { Image1Click(); };
    Image1 = bild;

    ImageList1 = {ritaBlinkbild(kMorkOliv), ritaBlinkbild(kRod)};

    // Needs tjanster().timers in place before construction. The handler holds this, so the
    // destructor stops the timer.
    BlinkTimer = tjanster().timers->skapa();
    BlinkTimer->sattIntervall(100);
    BlinkTimer->sattHandlare([this] { BlinkTimerTimer(); });
}

TBlinkform::~TBlinkform() {
    BlinkTimer->sattPa(false);
}

void TBlinkform::forbered(bool kvar) {
    stannakvar = kvar;
    // Per-pixel translucency needs a compositor.
    genomskinlig_ = skrivbord().blandar();
    if (genomskinlig_) {
        setAttribute(Qt::WA_TranslucentBackground);
        setAutoFillBackground(false);
    }
    // Ticks that come before the window is visible are not counted, so starting early shortens
    // nothing.
    BlinkTimer->sattPa(true);
    // Counted from the top right corner of the monitor the user works on.
    const QRect yta = skrivbord().pekarensSkarm().yta;
    // On a monitor at x = 1920, 1920 wide, the left edge lands at 3840 - 80 = 3760.
    setGeometry(yta.x() + yta.width() - 80, yta.y() + 40, kBildstorlek, kBildstorlek);
    blinkraknare = 0;
}

void TBlinkform::taBakgrund() {
    if (genomskinlig_)
        return;
    // Without a compositor the window shows the piece of the screen that it is about to cover.
    const QPixmap bakom = skrivbord().bakom(geometry());
    if (bakom.isNull())
        return;
    QPalette pal = palette();
    pal.setBrush(QPalette::Window, QBrush(bakom));
    setPalette(pal);
}

void TBlinkform::FormShow() {
    // With no picture set, only the background shows until the tick that finds the count at 1.
    Image1->move(0, 0);
    Image1->clear();
}

void TBlinkform::showEvent(QShowEvent* e) {
    // Only the first show takes the background; a later one could catch the window itself.
    if (!visad_) {
        visad_ = true;
        taBakgrund();
        FormShow();
    }
    QDialog::showEvent(e);
}

void TBlinkform::BlinkTimerTimer() {
    if (!isVisible())
        return;
    // The steps compare the count before this tick's increment: red at 1, olive at 32, red again
    // at 34, and at 28 a beep alone.
    const quint16 c = blinkraknare;
    const auto pip = [] {
        if (Parametrar.signal)
            tjanster().ljud->pip();
    };
    if (c == 1) {
        Image1->setPixmap(ImageList1.at(1));
        pip();
    }
    if (c == 28)
        pip();
    if (c == 32) {
        Image1->setPixmap(ImageList1.at(0));
        pip();
    }
    if (c == 34) {
        Image1->setPixmap(ImageList1.at(1));
        pip();
    }
    ++blinkraknare;
    // The 41st counted tick makes this true, about 4.1 s at 100 ms a tick.
    if (blinkraknare > 40 && !stannakvar) {
        BlinkTimer->sattPa(false);
        close();
        return;
    }
    if (blinkraknare > 600) {
        // Stopped first, so no tick can call hoppaOver twice. The window must outlive the
        // callback, as close() follows.
        BlinkTimer->sattPa(false);
        if (hoppaOver)
            hoppaOver();
        close();
    }
}

void TBlinkform::Image1Click() {
    // A click ends the warning without calling hoppaOver; only the long wait does that.
    BlinkTimer->sattPa(false);
    close();
}
