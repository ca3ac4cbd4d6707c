#include "fonsterkit/ikoner.h"

#include "platform/utseende.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include <utility>
#include <vector>

namespace ikoner {
namespace {

const QColor kTeal = kPanelfarg;
const QColor kGul(255, 208, 32);
const QColor kMork(40, 40, 48);
const QColor kSkarm(150, 210, 250);
const QColor kRod(215, 30, 30);
const QColor kBla(30, 90, 200);

} // namespace

QPixmap rita(Variant v, int storlek) {
    QPixmap bild(storlek, storlek);
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(storlek / 16.0, storlek / 16.0);

    if (v == Variant::Program || v == Variant::RodBotten) {
        p.setPen(Qt::NoPen);
        p.setBrush(v == Variant::Program ? kTeal : kRod);
        p.drawRoundedRect(QRectF(0, 0, 16, 16), 3, 3);
    }

    // The screen with its stand.
    p.setPen(QPen(kMork, 0.8));
    p.setBrush(kSkarm);
    p.drawRoundedRect(QRectF(5.4, 1.8, 9.8, 7.6), 0.8, 0.8);
    p.setPen(Qt::NoPen);
    p.setBrush(kMork);
    p.drawRect(QRectF(9.6, 9.4, 1.4, 2.4));
    p.drawRoundedRect(QRectF(7.6, 11.6, 5.4, 1.3), 0.5, 0.5);
    // The mark on the screen.
    p.setPen(QPen(v == Variant::RodMarkering ? kRod : Qt::white, v == Variant::RodMarkering ? 1.8 : 1.3,
                  Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath bock;
    bock.moveTo(7.6, 5.6);
    bock.lineTo(9.4, 7.2);
    bock.lineTo(12.9, 3.8);
    p.drawPath(bock);

    // The figure in front of it.
    p.setPen(QPen(kMork, 0.7));
    p.setBrush(kGul);
    p.drawEllipse(QPointF(3.6, 5.0), 1.9, 1.9);
    QPainterPath kropp;
    kropp.moveTo(0.7, 15.4);
    kropp.cubicTo(0.7, 10.0, 1.6, 7.8, 3.6, 7.8);
    kropp.cubicTo(5.6, 7.8, 6.6, 10.0, 6.6, 15.4);
    kropp.closeSubpath();
    p.drawPath(kropp);

    if (v == Variant::Overstruken) {
        p.setPen(QPen(kRod, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(1.5, 1.5), QPointF(14.5, 14.5));
    }
    if (v == Variant::Pausad) {
        // Two white bars on a blue disc at the lower right, over the stand: readable at 16 px.
        p.setPen(QPen(Qt::white, 0.8));
        p.setBrush(kBla);
        p.drawEllipse(QPointF(11.6, 11.6), 4.0, 4.0);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9.7, 9.4, 1.3, 4.4));
        p.drawRect(QRectF(12.2, 9.4, 1.3, 4.4));
    }
    return bild;
}

namespace {

// Draws the symbol at the size that is asked for, when it is first asked for: a program in the tray
// needs one or two sizes of each variant, and most variants only when the mode changes.
class Ritmotor : public QIconEngine {
public:
    explicit Ritmotor(Variant v)
        : variant_(v) {}

    void paint(QPainter* p, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        p->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }
    QPixmap pixmap(const QSize& storlek, QIcon::Mode, QIcon::State) override {
        const int sida = std::max(1, std::min(storlek.width(), storlek.height()));
        for (const auto& [s, bild] : ritade_)
            if (s == sida)
                return bild;
        ritade_.emplace_back(sida, rita(variant_, sida));
        return ritade_.back().second;
    }
    // The sizes that window managers take for title bars and task lists and trays draw at.
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        return {QSize(16, 16), QSize(32, 32), QSize(48, 48)};
    }
    QIconEngine* clone() const override { return new Ritmotor(variant_); }
    QString key() const override { return QStringLiteral("rastino"); }

private:
    Variant variant_;
    std::vector<std::pair<int, QPixmap>> ritade_;
};

} // namespace

QIcon ikon(Variant v) {
    return QIcon(new Ritmotor(v));
}

QPixmap utropstecken(int storlek) {
    QPixmap bild(storlek, storlek);
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(storlek / 12.0, storlek / 12.0);
    p.setPen(Qt::NoPen);
    p.setBrush(kRod);
    p.drawEllipse(QRectF(0.5, 0.5, 11, 11));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(5.0, 2.2, 2.0, 5.2), 1, 1);
    p.drawEllipse(QRectF(5.0, 8.2, 2.0, 2.0));
    return bild;
}

} // namespace ikoner
