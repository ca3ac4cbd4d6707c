/*
 * Paints a jointed figure, with an office chair if the scene has one, and reads the looks it is
 * drawn with. skelett chains a pose's relative angles into points and absolute directions in
 * figure units, with the pelvis at the origin and y growing downwards. rita fits the painter to
 * the camera, finds skeleton and floor, and calls the part painters from back to front, since
 * later shapes cover earlier ones. Painters that move the frame restore it, while fyll and lem
 * leave their pen and brush set. lasModeller stands apart and turns text into Utseende records.
 */
#include "figur.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>
#include <map>

namespace {

// The camera's zoom 1 shows this many figure units in a picture of this many points.
constexpr double kRefBredd = 300;
constexpr double kRefHojd = 330;

const QColor kVagg(0xe9, 0xef, 0xed);
const QColor kGolv(0xd8, 0xcf, 0xc0);
const QColor kSockel(0xc2, 0xb7, 0xa5);
const QColor kStolram(0x3a, 0x3f, 0x45);
const QColor kStoldyna(0x55, 0x5e, 0x68);
const QColor kOgonvitt(0xfb, 0xfb, 0xf8);
const QColor kPupill(0x2b, 0x2f, 0x33);

// Angles are counted from straight down and grow towards the screen's right: 0 gives (0, 1), 90
// gives (1, 0) and 180 gives (0, -1). QPainter::rotate turns the other way, so a part drawn along
// +y is rotated by the negated angle.
QPointF riktning(double grader) {
    const double a = grader * M_PI / 180.0;
    return {std::sin(a), std::cos(a)};
}

QColor kontur(const QColor& c) {
    return c.darker(165);
}

// Round caps let one thick line serve as a limb, and two segments that share a point meet in a
// smooth joint at whatever angle.
QPen penna(const QColor& c, double bredd) {
    return QPen(c, bredd, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A width of 0 has to become NoPen, because Qt draws a pen of width 0 as a one-pixel line. Pen and
// brush stay set afterwards, so code that draws an open path next must choose its own brush.
void fyll(QPainter& p, const QPainterPath& form, const QColor& c, double konturbredd = 1.6) {
    p.setPen(konturbredd > 0 ? penna(kontur(c), konturbredd) : Qt::NoPen);
    p.setBrush(c);
    p.drawPath(form);
}

QPainterPath ellips(QPointF mitt, double rx, double ry) {
    QPainterPath f;
    f.addEllipse(mitt, rx, ry);
    return f;
}

// A chain of limb segments: outlines first, so that each joint is filled over.
struct Led2 {
    QPointF fran, till;
    double bredd;
    QColor farg;
};
void lem(QPainter& p, std::initializer_list<Led2> delar) {
    for (const Led2& d : delar) {
        p.setPen(penna(kontur(d.farg), d.bredd + 2.6));
        p.drawLine(d.fran, d.till);
    }
    for (const Led2& d : delar) {
        p.setPen(penna(d.farg, d.bredd));
        p.drawLine(d.fran, d.till);
    }
}

// Lengths and, in the fields that begin with b, line widths in figure units; huvud is the head's
// radius. matt fills the struct by position, so the order of fields here and of values there must
// change together.
struct Matt {
    double torso, nacke, huvud, overarm, underarm, hand, lar, ben, fot;
    double bOverarm, bUnderarm, bLar, bBen, bNacke;
};

// Multiplies the measures for body size 1 by skala: at 1.1 the torso becomes 92.4 units and the
// head's radius 27.5. Shoulder and hip breadth are scaled where they are used instead.
Matt matt(const Utseende& u) {
    const double s = u.skala;
    return {84 * s, 10 * s, 25 * s, 47 * s,   42 * s, 17 * s, 68 * s,
            72 * s, 24 * s, 15 * s, 12.5 * s, 23 * s, 18 * s, 12 * s};
}

// The points of the figure in one pose; index 0 is the figure's right side, 1 its left.
struct Skelett {
    QPointF backen, u, r; // pelvis, the torso's up and right directions
    double bal = 0;
    QPointF nackbas, nacktopp, huvud;
    double huvudvinkel = 0; // clockwise degrees of the head from upright
    QPointF axel[2], armbage[2], handled[2];
    // An absolute direction for riktning, already summed through the arm, unlike the pose's
    // angles, which are relative to the part before.
    double handriktning[2]{};
    QPointF hoft[2], kna[2], fotled[2];
    double fotriktning[2]{};
};

// Works outwards from the pelvis and adds up the pose's angles on the way, so that turning an
// upper arm carries the forearm and hand along. backen is not assigned and stays at (0, 0), which
// makes the pelvis the origin for the chair and the camera too.
Skelett skelett(const Pose& p, Vy vy, const Utseende& ut) {
    const Matt m = matt(ut);
    Skelett s;
    s.bal = p[Bal];
    // Up is 180 in riktning's terms, and a positive lean tilts the torso to the screen's right.
    // With Bal 10, Nacke 5 and Huvud 5 the torso points at 170, the neck at 165 and the head at
    // 160, which makes huvudvinkel 20.
    const double torsoUpp = 180 - p[Bal];
    s.u = riktning(torsoUpp);
    s.r = QPointF(std::cos(p[Bal] * M_PI / 180), std::sin(p[Bal] * M_PI / 180));
    s.nackbas = s.backen + s.u * m.torso;
    const double nackriktning = torsoUpp - p[Nacke];
    const double huvudriktning = nackriktning - p[Huvud];
    // The shift goes at right angles to the torso and takes the head with it. From the front it
    // would be a movement towards the viewer, so it is left out there.
    const QPointF haka = s.r * (vy == Vy::Sida ? p[Haka] : 0.0);
    s.nacktopp = s.nackbas + riktning(nackriktning) * m.nacke + haka;
    // The centre lies 0.92 of the radius past the neck's end, so the face overlaps the neck: by 2
    // units with a radius of 25.
    s.huvud = s.nacktopp + riktning(huvudriktning) * (m.huvud * 0.92);
    s.huvudvinkel = 180 - huvudriktning;

    // These tables turn the side index into the pose's joints, so that one loop serves both sides.
    const Led over[2] = {OverarmH, OverarmV}, under[2] = {UnderarmH, UnderarmV}, hand[2] = {HandH, HandV};
    const Led axel[2] = {AxelH, AxelV};
    const Led lar[2] = {LarH, LarV}, kna[2] = {KnaH, KnaV}, fot[2] = {FotH, FotV};
    const double sk = ut.skala;
    for (int i = 0; i < 2; ++i) {
        // Front view: the figure's right is on the screen's left; outwards is away from the middle.
        // Side view: the figure faces right and both sides bend forwards the same way.
        const double tecken = vy == Vy::Fram ? (i == 0 ? -1.0 : 1.0) : 1.0;
        // The far side is moved a little back and up, so that its arm and leg show behind the near
        // ones even when both sides are posed alike.
        const QPointF djup = vy == Vy::Sida && i == 1 ? QPointF(-3 * sk, -2 * sk) : QPointF();
        if (vy == Vy::Fram) {
            // The joint sits 7 units inside the shoulder's edge and 9 below the neck base, along
            // the leaning torso: a breadth of 74 puts it 30 units from the middle at body size 1.
            s.axel[i] = s.nackbas + s.r * (tecken * (ut.axelbredd * sk / 2 - 7 * sk)) - s.u * (9 * sk) +
                        s.u * p[axel[i]];
        } else {
            s.axel[i] = s.nackbas - s.u * (10 * sk) - s.r * (2 * sk) + s.u * p[axel[i]] + djup;
        }
        // A hanging arm follows the torso, so the lean is its zero angle. From the front, with Bal
        // 0 and an upper arm angle of 90, the right arm gets -90 and points to the screen's left,
        // while the left arm gets 90 and points to the right.
        const double nedat = -p[Bal];
        const double o = nedat + tecken * p[over[i]];
        const double un = o + tecken * p[under[i]];
        s.armbage[i] = s.axel[i] + riktning(o) * m.overarm;
        s.handled[i] = s.armbage[i] + riktning(un) * m.underarm;
        s.handriktning[i] = un + tecken * p[hand[i]];

        // The legs do not add Bal, so they stay where they are when the torso leans.
        const double l = tecken * p[lar[i]];
        const double b = l + tecken * p[kna[i]];
        if (vy == Vy::Fram) {
            s.hoft[i] = s.backen + QPointF(tecken * ut.hoftbredd * sk * 0.27, 2 * sk);
            // A seated thigh points mostly at the viewer here, so 0.32 of its length is drawn,
            // about 21.8 of 68 units. The shin keeps its full length.
            s.kna[i] = s.hoft[i] + riktning(l) * (m.lar * 0.32);
        } else {
            s.hoft[i] = s.backen + QPointF(2 * sk, 0) + djup;
            s.kna[i] = s.hoft[i] + riktning(l) * m.lar;
        }
        s.fotled[i] = s.kna[i] + riktning(b) * m.ben;
        s.fotriktning[i] = b + tecken * p[fot[i]];
    }
    return s;
}

// Takes the floor from the base pose and not from the current one, so that floor and chair stand
// still while a foot lifts. The larger y is the lower ankle, and the 9 units leave room for the
// shoe, which from the front ends 7 below the ankle.
double golvniva(Vy vy, const Utseende& ut) {
    const Skelett s = skelett(grundpose(vy), vy, ut);
    return std::max(s.fotled[0].y(), s.fotled[1].y()) + 9 * ut.skala;
}

// The wall fills the whole view and the floor is painted over it. When the floor line lies at or
// below the view's bottom edge, the floor and the strip above it are skipped.
void ritaBakgrund(QPainter& p, const QRectF& synligt, double golv) {
    p.fillRect(synligt, kVagg);
    if (golv < synligt.bottom()) {
        p.fillRect(QRectF(synligt.left(), golv, synligt.width(), synligt.bottom() - golv), kGolv);
        p.fillRect(QRectF(synligt.left(), golv - 6, synligt.width(), 6), kSockel);
    }
}

// Seat and back follow the body's size, while the column's width, the foot and the wheels keep
// fixed measures. The seat is drawn last because it hides the column's upper end.
void ritaStol(QPainter& p, Vy vy, double golv, const Utseende& ut) {
    const double sk = ut.skala;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 38));
    p.drawEllipse(QPointF(0, golv + 2), 62, 6);
    // The seat's level below the pelvis at y 0. The column takes up what is left between here and
    // the foot, so its length follows the floor.
    const double sits = 12 * sk;
    auto rundrekt = [&](QRectF r, double radie, const QColor& c) {
        QPainterPath f;
        f.addRoundedRect(r, radie, radie);
        fyll(p, f, c);
    };
    if (vy == Vy::Fram) {
        rundrekt(QRectF(-40 * sk, -112 * sk, 80 * sk, 92 * sk), 16 * sk, kStoldyna);
        rundrekt(QRectF(-4, sits, 8, golv - 12 - sits), 2, kStolram);
        rundrekt(QRectF(-46, golv - 14, 92, 6), 3, kStolram);
        for (double x : {-44.0, 0.0, 44.0}) {
            fyll(p, ellips(QPointF(x, golv - 5), 5, 5), kStolram.darker(130));
        }
        rundrekt(QRectF(-50 * sk, sits - 6 * sk, 100 * sk, 14 * sk), 6 * sk, kStoldyna);
    } else {
        rundrekt(QRectF(-48 * sk, -8 * sk, 6 * sk, 22 * sk), 2, kStolram);
        QPainterPath rygg;
        rygg.addRoundedRect(QRectF(-54 * sk, -104 * sk, 14 * sk, 96 * sk), 7 * sk, 7 * sk);
        fyll(p, rygg, kStoldyna);
        rundrekt(QRectF(-4, sits + 6 * sk, 8, golv - 12 - sits - 6 * sk), 2, kStolram);
        rundrekt(QRectF(-44, golv - 14, 88, 6), 3, kStolram);
        for (double x : {-40.0, 40.0}) {
            fyll(p, ellips(QPointF(x, golv - 5), 5, 5), kStolram.darker(130));
        }
        rundrekt(QRectF(-46 * sk, sits, 86 * sk, 12 * sk), 6 * sk, kStoldyna);
    }
}

// A hand from the wrist in the direction `riktningGrader`; fingrar 0 fist, 1 flat, 2 spread.
void ritaHand(QPainter& p, QPointF handled, double riktningGrader, double fingrar, double tumsida, Vy vy,
              const Utseende& ut, const QColor& hud) {
    const double sk = ut.skala;
    p.save();
    p.translate(handled);
    // Local frame: +y along the hand, +x to the thumb side.
    p.rotate(-riktningGrader);
    // Mirroring after the rotation flips the hand across its own length: the thumb side changes
    // and the hand's direction is kept.
    if (tumsida < 0) {
        p.scale(-1, 1);
    }
    // Below 0.35 a fist is drawn, with three lines for the gaps between four fingers. The shape
    // switches at the limit, where the open hand begins with its shortest fingers.
    if (fingrar < 0.35) {
        fyll(p, ellips(QPointF(0, 7 * sk), 7.5 * sk, 8 * sk), hud);
        p.setPen(penna(kontur(hud), 1.1));
        for (double x : {-3.0, 0.0, 3.0}) {
            p.drawLine(QPointF(x * sk, 10 * sk), QPointF(x * sk, 13.5 * sk));
        }
        // The early returns must restore too, or the hand's frame would stay on the painter and
        // misplace what is drawn next.
        p.restore();
        return;
    }
    // Finger length grows from 0.3 of the full 9.5 units at fingrar 0.35 to the whole at 1, and
    // min holds it there above 1. At body size 1 that is 2.85 and 9.5.
    const double langd = 9.5 * sk * std::min(1.0, (fingrar - 0.35) / 0.65 * 0.7 + 0.3);
    if (vy == Vy::Sida) {
        // A flat hand seen edge-on: palm and fingers in one tapering shape, the thumb along it.
        QPainterPath tumme;
        tumme.addRoundedRect(QRectF(1.5 * sk, 1 * sk, 4.6 * sk, 10 * sk), 2.3 * sk, 2.3 * sk);
        QPainterPath flata;
        flata.moveTo(-4 * sk, 0);
        flata.lineTo(-3.6 * sk, 11 * sk + langd);
        flata.quadTo(-1 * sk, 13.5 * sk + langd, 2.6 * sk, 11 * sk + langd);
        flata.lineTo(4 * sk, 0);
        flata.closeSubpath();
        fyll(p, tumme, hud.darker(108), 1.1);
        fyll(p, flata, hud, 1.1);
        p.setPen(penna(kontur(hud), 0.8));
        p.drawLine(QPointF(-1.3 * sk, 11 * sk), QPointF(-1.0 * sk, 10.5 * sk + langd));
        p.restore();
        return;
    }
    const double sprid = 0.25 + 2.6 * std::max(0.0, fingrar - 1.0);
    const double bas[4] = {-4.6, -1.55, 1.55, 4.6};
    const double vinkel[4] = {-9, -3, 3, 9};
    const double fl[4] = {0.85, 1.0, 0.95, 0.78};
    // Fingers, thumb, then the palm over their roots.
    p.setPen(penna(kontur(hud), 4.4 * sk + 2.2));
    auto finger = [&](int i, bool fargpass) {
        const QPointF rot(bas[i] * sk, 10 * sk);
        const QPointF spets = rot + riktning(-vinkel[i] * sprid * 1.9) * (langd * fl[i]);
        p.setPen(fargpass ? penna(hud, 4.2 * sk) : penna(kontur(hud), 4.2 * sk + 2.2));
        p.drawLine(rot, spets);
    };
    const QPointF tumrot(5.5 * sk, 4 * sk);
    const QPointF tumspets = tumrot + riktning(-48 - 20 * std::max(0.0, fingrar - 1.0)) * (7.5 * sk);
    // As in lem, the outlines of fingers and thumb are finished before the colour goes on, so that
    // no outline runs across a neighbouring finger.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < 4; ++i) {
            finger(i, pass == 1);
        }
        p.setPen(pass == 1 ? penna(hud, 4.6 * sk) : penna(kontur(hud), 4.6 * sk + 2.2));
        p.drawLine(tumrot, tumspets);
    }
    QPainterPath handflata;
    handflata.addRoundedRect(QRectF(-6.6 * sk, -1 * sk, 13.2 * sk, 13 * sk), 4.5 * sk, 4.5 * sk);
    fyll(p, handflata, hud, 1.1);
    p.restore();
}

// From the front the foot's angle is ignored and a short shape is drawn upright. From the side the
// shoe is turned, and reaches from 5 units behind the ankle to 25 past it at body size 1.
void ritaSko(QPainter& p, QPointF fotled, double riktningGrader, Vy vy, const Utseende& ut,
             const QColor& sko) {
    const double sk = ut.skala;
    p.save();
    p.translate(fotled);
    if (vy == Vy::Fram) {
        QPainterPath f;
        f.addRoundedRect(QRectF(-9 * sk, -4 * sk, 18 * sk, 11 * sk), 5 * sk, 5 * sk);
        fyll(p, f, sko);
    } else {
        p.rotate(-riktningGrader);
        QPainterPath f;
        f.addRoundedRect(QRectF(-7 * sk, -5 * sk, 14 * sk, 30 * sk), 6 * sk, 6 * sk);
        fyll(p, f, sko);
    }
    p.restore();
}

// Hair that hangs behind the head and shoulders (long hair), drawn before the body.
void ritaHarBak(QPainter& p, const Skelett& s, Vy vy, const Utseende& ut, const Matt& m) {
    if (ut.frisyr != Utseende::Frisyr::Lang) {
        return;
    }
    // The coordinates below are shares of the head's radius in the head's own turned frame, the
    // same as in the head painters, so that this shape stays joined to the front hair when the
    // head tilts.
    const double r = m.huvud;
    p.save();
    p.translate(s.huvud);
    p.rotate(s.huvudvinkel);
    QPainterPath f;
    if (vy == Vy::Fram) {
        f.moveTo(-1.02 * r, -0.1 * r);
        // Its crown stays under the front hair's, so that no edge shows across the head.
        f.cubicTo(-1.2 * r, -1.1 * r, 1.2 * r, -1.1 * r, 1.02 * r, -0.1 * r);
        f.cubicTo(1.12 * r, 0.7 * r, 1.3 * r, 1.35 * r, 1.05 * r, 1.55 * r);
        f.lineTo(-1.05 * r, 1.55 * r);
        f.cubicTo(-1.3 * r, 1.35 * r, -1.12 * r, 0.7 * r, -1.02 * r, -0.1 * r);
    } else {
        f.moveTo(0.3 * r, -0.95 * r);
        f.cubicTo(-0.9 * r, -1.35 * r, -1.35 * r, -0.2 * r, -1.15 * r, 0.6 * r);
        f.cubicTo(-1.05 * r, 1.1 * r, -1.2 * r, 1.45 * r, -0.95 * r, 1.6 * r);
        f.lineTo(-0.2 * r, 1.35 * r);
        f.lineTo(-0.1 * r, 0.2 * r);
        f.closeSubpath();
    }
    fyll(p, f, ut.har);
    p.restore();
}

// Layers the head from ears and face through beard, eyes, nose and mouth to the hair. The face's
// oval stays put when the head turns; the turn is shown by moving the features sideways and hiding
// an ear.
void ritaHuvudFram(QPainter& p, const Skelett& s, const Pose& pose, const Utseende& ut, const Matt& m) {
    const double r = m.huvud;
    const double vrid = std::clamp(pose[Vrid], -1.0, 1.0);
    // Turning to the figure's right moves the face towards the screen's left.
    const double dx = vrid * 0.36 * r;
    p.save();
    p.translate(s.huvud);
    p.rotate(s.huvudvinkel);
    for (int sida : {-1, 1}) {
        // The ear on the side the face turns from shows more, the other one hides behind the cheek.
        const double skymd = std::clamp(sida * vrid, 0.0, 1.0);
        // The ear narrows with the turn: at 0.5 half its width is left, and from 0.75 it is
        // dropped. The face comes after and covers its inner part.
        if (skymd < 0.75) {
            fyll(p, ellips(QPointF(sida * (0.86 * r) - dx * 0.5, 0.06 * r), 0.17 * r * (1 - skymd), 0.24 * r),
                 ut.hud, 1.2);
        }
    }
    fyll(p, ellips(QPointF(0, 0), 0.86 * r, r), ut.hud);
    if (ut.skagg) {
        QPainterPath skagg;
        skagg.moveTo(-0.84 * r, 0.05 * r);
        skagg.cubicTo(-0.8 * r, 1.1 * r, 0.8 * r, 1.1 * r, 0.84 * r, 0.05 * r);
        skagg.cubicTo(0.7 * r, 0.45 * r, 0.4 * r, 0.32 * r + 0 * dx, dx, 0.36 * r);
        skagg.cubicTo(-0.4 * r, 0.32 * r, -0.7 * r, 0.45 * r, -0.84 * r, 0.05 * r);
        QColor c = ut.har;
        c.setAlpha(225);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        // Cutting the beard to the oval keeps it within the face's outline.
        p.drawPath(skagg.intersected(ellips(QPointF(0, 0), 0.86 * r, r)));
    }
    // Eyes with pupils that follow the gaze, lids that close.
    const double oppen = std::clamp(pose[Ogon], 0.0, 1.0);
    const double bx = std::clamp(pose[BlickX], -1.0, 1.0), by = std::clamp(pose[BlickY], -1.0, 1.0);
    for (int sida : {-1, 1}) {
        const double krymp = 1.0 - 0.35 * std::clamp(-sida * vrid, 0.0, 1.0);
        const QPointF mitt(sida * 0.36 * r + dx, -0.08 * r);
        const double rx = 0.15 * r * krymp, ry = 0.11 * r;
        // The lids close by flattening the white. At 0.12 or less the slit is too thin to hold a
        // pupil, so a line stands for the shut eye.
        if (oppen > 0.12) {
            QPainterPath oga = ellips(mitt, rx, ry * oppen);
            fyll(p, oga, kOgonvitt, 0.9);
            p.save();
            // The clip matters even with the eye wide open: a gaze fully down puts the pupil's
            // edge 0.125 r below the centre, while the white ends at 0.11 r. The restore below
            // lifts the clip, which would otherwise cut off the brows.
            p.setClipPath(oga);
            fyll(p, ellips(mitt + QPointF(bx * 0.075 * r, by * 0.05 * r), 0.075 * r, 0.075 * r), kPupill, 0);
            p.restore();
        } else {
            p.setPen(penna(kPupill, 0.05 * r));
            p.drawLine(mitt - QPointF(rx, -0.01 * r), mitt + QPointF(rx, 0.01 * r));
        }
        // Brows rise a little when the eyes look up.
        p.setPen(penna(ut.har.darker(115), 0.06 * r));
        // Negative BlickY is up, so a downward gaze leaves the brows alone. mitt.y() cancels out
        // in the two points below: the brows take their x from the eye but their height from the
        // head.
        const double hojd = -0.27 * r - 0.05 * r * std::max(0.0, -by);
        p.drawLine(mitt + QPointF(-rx, hojd + 0.02 * r - mitt.y() - 0.08 * r),
                   mitt + QPointF(rx, hojd - 0.01 * r * sida - mitt.y() - 0.08 * r));
    }
    // The nose shifts by 1.35 dx and the mouth by 1.2 dx against the eyes' 1 dx, so the features
    // that stand out more move further. At full turn and radius 25 that is about 12.2, 10.8 and 9
    // units.
    p.setPen(penna(ut.hud.darker(135), 0.06 * r));
    p.drawLine(QPointF(dx * 1.35, 0.05 * r), QPointF(dx * 1.35 + 0.05 * r * (vrid >= 0 ? 1 : -1), 0.24 * r));
    QPainterPath mun;
    mun.moveTo(dx * 1.2 - 0.2 * r, 0.5 * r);
    mun.quadTo(dx * 1.2, 0.62 * r, dx * 1.2 + 0.2 * r, 0.5 * r);
    p.setPen(penna(QColor(0x8a, 0x3b, 0x36), 0.06 * r));
    // The brush from the last fyll is still set and would fill the mouth's open curve.
    p.setBrush(Qt::NoBrush);
    p.drawPath(mun);

    QPainterPath har;
    if (ut.frisyr == Utseende::Frisyr::Kort) {
        har.moveTo(-0.9 * r, -0.05 * r);
        har.cubicTo(-1.05 * r, -1.35 * r, 1.05 * r, -1.35 * r, 0.9 * r, -0.05 * r);
        har.cubicTo(0.82 * r, -0.4 * r, 0.7 * r, -0.5 * r, 0.55 * r - dx * 0.4, -0.58 * r);
        har.cubicTo(0.2 * r, -0.48 * r, -0.3 * r, -0.62 * r, -0.7 * r, -0.5 * r);
        har.cubicTo(-0.8 * r, -0.4 * r, -0.85 * r, -0.25 * r, -0.9 * r, -0.05 * r);
    } else {
        har.moveTo(-0.96 * r, 0.75 * r);
        // This curve peaks three quarters of the way from its ends to its control points, at about
        // -1.15 r. The crown in ritaHarBak peaks at -0.85 r and stays hidden behind it, so the two
        // must be changed together.
        har.cubicTo(-1.12 * r, -1.78 * r, 1.12 * r, -1.78 * r, 0.96 * r, 0.75 * r);
        har.cubicTo(0.8 * r, 0.5 * r, 0.78 * r, -0.15 * r, 0.72 * r, -0.42 * r);
        har.cubicTo(0.35 * r + dx, -0.38 * r, -0.2 * r + dx, -0.52 * r, -0.72 * r, -0.42 * r);
        har.cubicTo(-0.78 * r, -0.15 * r, -0.8 * r, 0.5 * r, -0.96 * r, 0.75 * r);
    }
    fyll(p, har, ut.har, 1.2);
    p.restore();
}

// Uses the same frame and layering as ritaHuvudFram, with the face to the screen's right. Vrid and
// BlickX have no effect here; of the gaze, just BlickY is used.
void ritaHuvudSida(QPainter& p, const Skelett& s, const Pose& pose, const Utseende& ut, const Matt& m) {
    const double r = m.huvud;
    p.save();
    p.translate(s.huvud);
    p.rotate(s.huvudvinkel);
    QPainterPath ansikte = ellips(QPointF(0, 0), 0.92 * r, r);
    QPainterPath nasa;
    nasa.moveTo(0.8 * r, -0.2 * r);
    nasa.lineTo(1.08 * r, 0.18 * r);
    nasa.lineTo(0.84 * r, 0.24 * r);
    nasa.closeSubpath();
    // Nose and chin are merged into the oval before painting, so that a single outline follows the
    // profile. The beard is later cut to this same path.
    ansikte = ansikte.united(nasa).united(ellips(QPointF(0.5 * r, 0.72 * r), 0.32 * r, 0.26 * r));
    fyll(p, ansikte, ut.hud);
    if (ut.skagg) {
        QPainterPath skagg;
        skagg.moveTo(-0.35 * r, 0.15 * r);
        skagg.cubicTo(-0.3 * r, 1.2 * r, 0.7 * r, 1.25 * r, 0.86 * r, 0.62 * r);
        skagg.lineTo(0.6 * r, 0.42 * r);
        skagg.cubicTo(0.3 * r, 0.5 * r, 0.0, 0.4 * r, -0.1 * r, 0.1 * r);
        skagg.closeSubpath();
        QColor c = ut.har;
        c.setAlpha(225);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawPath(skagg.intersected(ansikte));
    }
    // The ear comes after the beard, which would otherwise cover its lower part.
    fyll(p, ellips(QPointF(-0.08 * r, 0.06 * r), 0.15 * r, 0.23 * r), ut.hud, 1.2);
    const double oppen = std::clamp(pose[Ogon], 0.0, 1.0);
    const QPointF oga(0.52 * r, -0.1 * r);
    if (oppen > 0.12) {
        QPainterPath vitt = ellips(oga, 0.11 * r, 0.1 * r * oppen);
        fyll(p, vitt, kOgonvitt, 0.9);
        p.save();
        p.setClipPath(vitt);
        fyll(p,
             ellips(oga + QPointF(0.04 * r, std::clamp(pose[BlickY], -1.0, 1.0) * 0.045 * r), 0.065 * r,
                    0.075 * r),
             kPupill, 0);
        p.restore();
    } else {
        p.setPen(penna(kPupill, 0.05 * r));
        p.drawLine(oga - QPointF(0.1 * r, 0), oga + QPointF(0.1 * r, 0));
    }
    p.setPen(penna(ut.har.darker(115), 0.06 * r));
    p.drawLine(QPointF(0.4 * r, -0.3 * r), QPointF(0.66 * r, -0.31 * r));
    p.setPen(penna(QColor(0x8a, 0x3b, 0x36), 0.06 * r));
    p.drawLine(QPointF(0.62 * r, 0.52 * r), QPointF(0.84 * r, 0.5 * r));
    QPainterPath har;
    if (ut.frisyr == Utseende::Frisyr::Kort) {
        har.moveTo(0.62 * r, -0.62 * r);
        har.cubicTo(0.3 * r, -1.3 * r, -1.1 * r, -1.1 * r, -0.95 * r, 0.1 * r);
        har.cubicTo(-0.88 * r, 0.35 * r, -0.7 * r, 0.45 * r, -0.55 * r, 0.5 * r);
        har.cubicTo(-0.45 * r, 0.1 * r, -0.3 * r, -0.2 * r, -0.25 * r, -0.3 * r);
        har.cubicTo(0.1 * r, -0.45 * r, 0.4 * r, -0.5 * r, 0.62 * r, -0.62 * r);
    } else {
        har.moveTo(0.72 * r, -0.5 * r);
        har.cubicTo(0.45 * r, -1.35 * r, -1.15 * r, -1.15 * r, -1.0 * r, 0.35 * r);
        har.lineTo(-0.3 * r, 0.4 * r);
        har.cubicTo(-0.3 * r, -0.1 * r, -0.1 * r, -0.35 * r, 0.1 * r, -0.4 * r);
        har.cubicTo(0.35 * r, -0.45 * r, 0.55 * r, -0.42 * r, 0.72 * r, -0.5 * r);
    }
    fyll(p, har, ut.har, 1.2);
    p.restore();
}

// Draws with the pelvis at the origin and the torso straight up, so y runs from 0 down at the hips
// to -L at the neck base, and the rotation alone supplies the lean.
void ritaBal(QPainter& p, const Skelett& s, Vy vy, const Pose& pose, const Utseende& ut, const Matt& m) {
    const double sk = ut.skala;
    const double L = m.torso;
    p.save();
    p.translate(s.backen);
    p.rotate(s.bal);
    QPainterPath f;
    if (vy == Vy::Fram) {
        const double hw = ut.hoftbredd * sk / 2, aw = ut.axelbredd * sk / 2;
        // The shirt's shoulders rise by the same unscaled units that skelett adds to the shoulder
        // joints, so sleeve and shirt stay together. With a torso of 84 and a lift of 5 the height
        // goes from -74 to -79.
        const double axelH = -(L - 10 * sk) - pose[AxelH], axelV = -(L - 10 * sk) - pose[AxelV];
        f.moveTo(-hw, 6 * sk);
        f.cubicTo(-hw * 0.92, -L * 0.35, -aw * 0.9, -L * 0.62, -aw, axelH + 8 * sk);
        f.quadTo(-aw, axelH - 3 * sk, -aw + 12 * sk, axelH - 4 * sk);
        f.lineTo(-9 * sk, -L - 1 * sk);
        f.lineTo(9 * sk, -L - 1 * sk);
        f.lineTo(aw - 12 * sk, axelV - 4 * sk);
        f.quadTo(aw, axelV - 3 * sk, aw, axelV + 8 * sk);
        f.cubicTo(aw * 0.9, -L * 0.62, hw * 0.92, -L * 0.35, hw, 6 * sk);
        f.closeSubpath();
        fyll(p, f, ut.troja);
        if (ut.langaArmar) {
            // A shirt collar.
            QPainterPath krage;
            krage.moveTo(-10 * sk, -L - 1 * sk);
            krage.lineTo(0, -L + 12 * sk);
            krage.lineTo(10 * sk, -L - 1 * sk);
            krage.lineTo(4 * sk, -L - 3 * sk);
            krage.lineTo(0, -L + 4 * sk);
            krage.lineTo(-4 * sk, -L - 3 * sk);
            krage.closeSubpath();
            fyll(p, krage, QColor(0xf4, 0xf4, 0xf0), 1.0);
            p.setPen(penna(kontur(ut.troja), 1.0));
            p.drawLine(QPointF(0, -L + 12 * sk), QPointF(0, -8 * sk));
        } else {
            QPainterPath ringning;
            ringning.moveTo(-10 * sk, -L - 1.5 * sk);
            ringning.quadTo(0, -L + 14 * sk, 10 * sk, -L - 1.5 * sk);
            ringning.closeSubpath();
            fyll(p, ringning, ut.hud, 1.0);
        }
        // The lap, where the trousers meet the seat; it stays on the seat when the torso leans.
        p.rotate(-s.bal);
        QPainterPath hoft;
        hoft.addRoundedRect(QRectF(-hw - 1 * sk, -4 * sk, 2 * hw + 2 * sk, 16 * sk), 7 * sk, 7 * sk);
        fyll(p, hoft, ut.byxor);
    } else {
        f.moveTo(-15 * sk, 6 * sk);
        f.cubicTo(-18 * sk, -L * 0.4, -17 * sk, -L * 0.75, -13 * sk, -L + 4 * sk);
        f.quadTo(-9 * sk, -L - 3 * sk, 2 * sk, -L - 2 * sk);
        f.lineTo(9 * sk, -L + 2 * sk);
        f.cubicTo(17 * sk, -L * 0.82, 17 * sk, -L * 0.5, 13 * sk, -L * 0.3);
        f.cubicTo(12 * sk, -L * 0.15, 13 * sk, -2 * sk, 11 * sk, 6 * sk);
        f.closeSubpath();
        fyll(p, f, ut.troja);
        // The lean is undone before the lap is drawn, as in the front view, so that the trousers
        // stay level on the seat.
        p.rotate(-s.bal);
        QPainterPath hoft;
        hoft.addRoundedRect(QRectF(-19 * sk, -8 * sk, 34 * sk, 20 * sk), 9 * sk, 9 * sk);
        fyll(p, hoft, ut.byxor);
    }
    p.restore();
}

void ritaArm(QPainter& p, const Skelett& s, int i, Vy vy, const Pose& pose, const Utseende& ut, const Matt& m,
             bool bortre) {
    // The far arm is darkened so that it can be told from the torso and the near arm painted over
    // it.
    const QColor troja = bortre ? ut.troja.darker(118) : ut.troja;
    const QColor hud = bortre ? ut.hud.darker(112) : ut.hud;
    const QColor underarm = ut.langaArmar ? troja : hud;
    if (ut.langaArmar) {
        lem(p, {{s.axel[i], s.armbage[i], m.bOverarm, troja},
                {s.armbage[i], s.handled[i], m.bUnderarm, underarm}});
    } else {
        // A short sleeve over the upper half of the upper arm.
        const QPointF armhalva = s.axel[i] + (s.armbage[i] - s.axel[i]) * 0.55;
        // The bare arm is drawn thinner than the sleeve, 13.2 against 16.2 units at body size 1,
        // so that the sleeve stands out from the skin. The sleeve needs its own lem call, because
        // its outline must lie over the skin's colour.
        lem(p, {{s.axel[i], s.armbage[i], m.bOverarm * 0.88, hud},
                {s.armbage[i], s.handled[i], m.bUnderarm, hud}});
        lem(p, {{s.axel[i], armhalva, m.bOverarm * 1.08, troja}});
    }
    // From the front the hands mirror each other, so that with hanging arms both thumb sides face
    // the body.
    const double tumsida = vy == Vy::Fram ? (i == 0 ? 1.0 : -1.0) : -1.0;
    const Led fingrar = i == 0 ? FingrarH : FingrarV;
    ritaHand(p, s.handled[i], s.handriktning[i], pose[fingrar], tumsida, vy, ut, hud);
}

// From the front the shoe lies over the trouser leg; from the side the trouser leg is drawn
// afterwards and covers the shoe's end at the ankle.
void ritaBen(QPainter& p, const Skelett& s, int i, Vy vy, const Utseende& ut, const Matt& m, bool bortre) {
    const QColor byxor = bortre ? ut.byxor.darker(125) : ut.byxor;
    const QColor sko = bortre ? ut.skor.darker(125) : ut.skor;
    if (vy == Vy::Fram) {
        lem(p, {{s.hoft[i], s.kna[i], m.bLar, byxor}, {s.kna[i], s.fotled[i], m.bBen, byxor}});
    } else {
        ritaSko(p, s.fotled[i], s.fotriktning[i], vy, ut, sko);
        lem(p, {{s.hoft[i], s.kna[i], m.bLar, byxor}, {s.kna[i], s.fotled[i], m.bBen, byxor}});
        return;
    }
    ritaSko(p, s.fotled[i], s.fotriktning[i], vy, ut, sko);
}

void ritaNacke(QPainter& p, const Skelett& s, const Utseende& ut, const Matt& m) {
    // The neck starts 4 units inside the torso, so that no gap opens when it bends. The head is
    // drawn later and covers its top.
    lem(p, {{s.nackbas - s.u * (4 * ut.skala), s.nacktopp, m.bNacke, ut.hud}});
}

} // namespace

// Fills the last record of the list line by line, and a modell line starts a new one. The first
// fault throws through fel with source name and line number, so the caller gets a complete list or
// none. A text without models gives an empty list.
QList<Utseende> lasModeller(const QString& text, const QString& kalla) {
    QList<Utseende> ut;
    std::map<QString, int> satta;
    auto fel = [&](int rad, const QString& t) {
        throw Kallfel(QStringLiteral("%1:%2: %3").arg(kalla).arg(rad).arg(t).toStdString());
    };
    const QStringList nycklar = {
        QStringLiteral("hud"),       QStringLiteral("har"),      QStringLiteral("troja"),
        QStringLiteral("byxor"),     QStringLiteral("skor"),     QStringLiteral("frisyr"),
        QStringLiteral("skagg"),     QStringLiteral("armar"),    QStringLiteral("skala"),
        QStringLiteral("axelbredd"), QStringLiteral("hoftbredd")};
    int blockrad = 0;
    // Checks that the block just ended has its keys. It runs at each modell line and once after
    // the last line, returns at once if no block has begun, and reports a missing key at the line
    // where the block started.
    auto avsluta = [&]() {
        if (ut.isEmpty()) {
            return;
        }
        for (const QString& n : nycklar) {
            if (!satta.count(n)) {
                fel(blockrad, QStringLiteral("modellen %1 saknar %2").arg(ut.last().namn, n));
            }
        }
        satta.clear();
    };
    const QStringList rader = text.split(u'\n');
    for (int i = 0; i < rader.size(); ++i) {
        const int rad = i + 1;
        QString linje = rader[i];
        // Since # starts a comment, colours are written without it, and farg puts it back for
        // QColor.
        if (const qsizetype k = linje.indexOf(u'#'); k >= 0) {
            linje.truncate(k);
        }
        const QStringList ord = linje.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        if (ord.isEmpty()) {
            continue;
        }
        if (ord.size() != 2) {
            fel(rad, QStringLiteral("väntade nyckel och värde"));
        }
        const QString &nyckel = ord[0], &varde = ord[1];
        if (nyckel == u"modell") {
            avsluta();
            ut.append(Utseende{});
            ut.last().namn = varde;
            blockrad = rad;
            continue;
        }
        if (ut.isEmpty()) {
            fel(rad, QStringLiteral("\"modell NAMN\" först"));
        }
        if (!nycklar.contains(nyckel)) {
            fel(rad, QStringLiteral("okänd nyckel \"%1\"").arg(nyckel));
        }
        // Fetched anew for each line, because append may move the list's elements.
        Utseende& u = ut.last();
        // A key given twice in a block is accepted, and the later value wins.
        satta[nyckel] = rad;
        auto farg = [&]() {
            const QColor c = QColor::fromString(QStringLiteral("#") + varde);
            // QColor also takes hex colours of other lengths, such as three or eight digits, hence
            // the test for exactly six.
            if (!c.isValid() || varde.size() != 6) {
                fel(rad, QStringLiteral("\"%1\" är ingen färg RRGGBB").arg(varde));
            }
            return c;
        };
        // Gives true for the first word and false for the second. Another word throws, so a
        // misspelling cannot pass for the second choice.
        auto jaNej = [&](const char* ja, const char* nej) {
            if (varde != QLatin1String(ja) && varde != QLatin1String(nej)) {
                fel(rad,
                    QStringLiteral("%1 tar %2 eller %3").arg(nyckel, QLatin1String(ja), QLatin1String(nej)));
            }
            return varde == QLatin1String(ja);
        };
        auto tal = [&](double min, double max) {
            bool ok = false;
            const double v = varde.toDouble(&ok);
            if (!ok || v < min || v > max) {
                fel(rad, QStringLiteral("%1 ska vara ett tal %2..%3").arg(nyckel).arg(min).arg(max));
            }
            return v;
        };
        if (nyckel == u"hud") {
            u.hud = farg();
        } else if (nyckel == u"har") {
            u.har = farg();
        } else if (nyckel == u"troja") {
            u.troja = farg();
        } else if (nyckel == u"byxor") {
            u.byxor = farg();
        } else if (nyckel == u"skor") {
            u.skor = farg();
        } else if (nyckel == u"frisyr") {
            u.frisyr = jaNej("kort", "lang") ? Utseende::Frisyr::Kort : Utseende::Frisyr::Lang;
        } else if (nyckel == u"skagg") {
            u.skagg = jaNej("ja", "nej");
        } else if (nyckel == u"armar") {
            u.langaArmar = jaNej("langa", "korta");
        } else if (nyckel == u"skala") {
            u.skala = tal(0.7, 1.3);
        } else if (nyckel == u"axelbredd") {
            u.axelbredd = tal(40, 100);
        } else if (nyckel == u"hoftbredd") {
            u.hoftbredd = tal(30, 100);
        }
    }
    avsluta();
    return ut;
}

// Covers the whole picture, so one image can be used for frame after frame without being cleared.
void rita(QImage& bild, const Scen& scen, const Pose& pose, const Utseende& ut) {
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    // The smaller ratio makes the whole reference area fit. At zoom 1 a picture of 110 x 110 gets
    // min(0.367, 0.333) and shows 330 units both ways.
    const double skala = scen.kamera.zoom * std::min(bild.width() / kRefBredd, bild.height() / kRefHojd);
    // These act on a point in the opposite order: the camera's position is moved to the origin,
    // then scaled, then placed in the middle of the picture.
    p.translate(bild.width() / 2.0, bild.height() / 2.0);
    p.scale(skala, skala);
    p.translate(-scen.kamera.x, -scen.kamera.y);
    // The view computed back into figure units, with 2 units extra on each side so that smoothing
    // leaves no half-covered edge. The zoom must be above zero, as the scale is a divisor here.
    const QRectF synligt(scen.kamera.x - bild.width() / 2.0 / skala - 2,
                         scen.kamera.y - bild.height() / 2.0 / skala - 2, bild.width() / skala + 4,
                         bild.height() / skala + 4);

    const Vy vy = scen.vy;
    const Matt m = matt(ut);
    const Skelett s = skelett(pose, vy, ut);
    const double golv = golvniva(vy, ut);
    ritaBakgrund(p, synligt, golv);
    if (scen.stol) {
        ritaStol(p, vy, golv, ut);
    }
    // From the front the arms come last, so that the hands can pass before chest and face.
    if (vy == Vy::Fram) {
        ritaHarBak(p, s, vy, ut, m);
        ritaBen(p, s, 0, vy, ut, m, false);
        ritaBen(p, s, 1, vy, ut, m, false);
        ritaBal(p, s, vy, pose, ut, m);
        ritaNacke(p, s, ut, m);
        ritaHuvudFram(p, s, pose, ut, m);
        ritaArm(p, s, 0, vy, pose, ut, m, false);
        ritaArm(p, s, 1, vy, pose, ut, m, false);
    } else {
        // From the side the far leg and arm come first and the near ones lie over the torso. Long
        // back hair goes between the far arm and the torso.
        ritaBen(p, s, 1, vy, ut, m, true);
        ritaArm(p, s, 1, vy, pose, ut, m, true);
        ritaHarBak(p, s, vy, ut, m);
        ritaBal(p, s, vy, pose, ut, m);
        ritaBen(p, s, 0, vy, ut, m, false);
        ritaNacke(p, s, ut, m);
        ritaHuvudSida(p, s, pose, ut, m);
        ritaArm(p, s, 0, vy, pose, ut, m, false);
    }
}

QImage rita(int bredd, int hojd, const Scen& scen, const Pose& pose, const Utseende& ut) {
    QImage bild(bredd, hojd, QImage::Format_RGB32);
    bild.fill(kVagg);
    rita(bild, scen, pose, ut);
    return bild;
}
