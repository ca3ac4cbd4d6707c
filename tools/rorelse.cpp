/*
 * Reads a motion script and expands it to one pose per video frame, with the points where the
 * video pauses. lasRecept checks the commands row by row, unrolls repeats into a flat list of
 * steps and builds the start pose once all rows are read. byggTidslinje then walks the steps,
 * carrying the current pose and the hold time so far, because holds lengthen the exercise but
 * hardly the video. stoppPar lays the resulting stops out in a table of fixed size.
 */
#include "rorelse.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace {

// The order must follow the Led enumeration, since an index here is cast straight to a Led. The
// endings _h and _v matter as well: varden uses them to find both sides.
const std::array<const char*, AntalLeder> kNamn = {
    "bal",    "nacke",     "huvud",     "vrid",       "blickx", "blicky",    "ogon",      "haka",
    "axel_h", "axel_v",    "overarm_h", "underarm_h", "hand_h", "fingrar_h", "overarm_v", "underarm_v",
    "hand_v", "fingrar_v", "lar_h",     "kna_h",      "fot_h",  "lar_v",     "kna_v",     "fot_v"};

[[noreturn]] void fel(const QString& kalla, int rad, const QString& text) {
    throw Kallfel(QStringLiteral("%1:%2: %3").arg(kalla).arg(rad).arg(text).toStdString());
}

double tal(const QString& ord, const QString& kalla, int rad) {
    bool ok = false;
    const double v = ord.toDouble(&ok);
    if (!ok || !std::isfinite(v)) {
        fel(kalla, rad, QStringLiteral("\"%1\" är inget tal").arg(ord));
    }
    return v;
}

// The time is rounded to the nearest frame, so a very short one can become 0 frames. "vila" allows
// that, "ga" does not.
int bilderFor(double sekunder, const QString& kalla, int rad) {
    if (sekunder < 0 || sekunder > 60) {
        fel(kalla, rad, QStringLiteral("tiden %1 s ligger utanför 0..60").arg(sekunder));
    }
    return static_cast<int>(std::lround(sekunder * kBilderPerSekund));
}

// "led=värde" pairs; a name without side sets both sides.
std::vector<std::pair<Led, double>> varden(const QStringList& ord, qsizetype forsta, const QString& kalla,
                                           int rad) {
    std::vector<std::pair<Led, double>> ut;
    for (qsizetype i = forsta; i < ord.size(); ++i) {
        const qsizetype lika = ord[i].indexOf(u'=');
        // Catches both a missing '=' and an empty name. The words were split at white space, so
        // "axel = 5" fails here too.
        if (lika <= 0) {
            fel(kalla, rad, QStringLiteral("väntade led=värde, fick \"%1\"").arg(ord[i]));
        }
        const QString namn = ord[i].left(lika);
        const double v = tal(ord[i].mid(lika + 1), kalla, rad);
        bool hittad = false;
        for (int led = 0; led < AntalLeder; ++led) {
            const QString n = QString::fromLatin1(kNamn[led]);
            // "axel" matches axel_h and axel_v and gives two pairs, while "axel_h" gives one.
            // Repeated joints are kept in order, and the last value wins when they are applied.
            if (n == namn || n == namn + QStringLiteral("_h") || n == namn + QStringLiteral("_v")) {
                ut.emplace_back(static_cast<Led>(led), v);
                hittad = true;
            }
        }
        if (!hittad) {
            fel(kalla, rad, QStringLiteral("okänd led \"%1\"").arg(namn));
        }
    }
    return ut;
}

Kamera kamera(const QStringList& ord, const QString& kalla, int rad) {
    if (ord.size() != 4) {
        fel(kalla, rad, QStringLiteral("%1 tar X Y ZOOM").arg(ord[0]));
    }
    Kamera k{tal(ord[1], kalla, rad), tal(ord[2], kalla, rad), tal(ord[3], kalla, rad)};
    if (k.zoom <= 0) {
        fel(kalla, rad, QStringLiteral("zoomen måste vara större än 0"));
    }
    return k;
}

// Eases a movement in and out: 0, 0.25, 0.5, 0.75 and 1 become 0, 0.146, 0.5, 0.854 and 1, with no
// speed at either end.
double mjuk(double t) {
    return 0.5 - 0.5 * std::cos(M_PI * t);
}

Pose mellan(const Pose& a, const Pose& b, double t) {
    Pose p;
    for (int i = 0; i < AntalLeder; ++i) {
        p.v[i] = a.v[i] + (b.v[i] - a.v[i]) * t;
    }
    return p;
}

} // namespace

QString ledNamn(Led led) {
    return QString::fromLatin1(kNamn[led]);
}

// The values a recipe starts from before its own start rows are laid on top. Joints not set here
// keep what a new Pose has.
Pose grundpose(Vy vy) {
    Pose p;
    p[Ogon] = 1;
    p[FingrarH] = p[FingrarV] = 1;
    if (vy == Vy::Fram) {
        p[OverarmH] = p[OverarmV] = 10;
        p[UnderarmH] = p[UnderarmV] = 8;
        p[LarH] = p[LarV] = 14;
        p[KnaH] = p[KnaV] = -14;
    } else {
        p[OverarmH] = p[OverarmV] = 10;
        p[UnderarmH] = p[UnderarmV] = 70;
        p[HandH] = p[HandV] = -10;
        p[LarH] = p[LarV] = 90;
        p[KnaH] = p[KnaV] = -90;
        p[FotH] = p[FotV] = 90;
    }
    return p;
}

Recept lasRecept(const QString& text, const QString& kalla) {
    Recept r;
    bool harVy = false, harBild = false, harStartat = false;
    // Held back until all rows are read, because "start" may come before the "vy" that decides the
    // pose underneath.
    std::vector<std::pair<Led, double>> startvarden;
    // Open repeat blocks: where each began in r.steg, and how many times it runs.
    std::vector<std::pair<size_t, int>> block;
    std::vector<int> blockrad;

    const QStringList rader = text.split(u'\n');
    for (int i = 0; i < rader.size(); ++i) {
        const int rad = i + 1;
        QString linje = rader[i];
        const qsizetype kommentar = linje.indexOf(u'#');
        if (kommentar >= 0) {
            linje.truncate(kommentar);
        }
        const QStringList ord = linje.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        if (ord.isEmpty()) {
            continue;
        }
        const QString& kommando = ord[0];
        // Settings apply to the whole film, so they are refused once the first ga, vila, hall or
        // upprepa has been seen. Before that a setting may be repeated, and the last one counts.
        const bool forStart = kommando == u"vy" || kommando == u"kamera" || kommando == u"bild" ||
                              kommando == u"stol" || kommando == u"start";
        if (forStart && harStartat) {
            fel(kalla, rad, QStringLiteral("\"%1\" hör hemma före rörelsen").arg(kommando));
        }
        if (kommando == u"vy") {
            if (ord.size() != 2 || (ord[1] != u"fram" && ord[1] != u"sida")) {
                fel(kalla, rad, QStringLiteral("vy tar fram eller sida"));
            }
            r.vy = ord[1] == u"fram" ? Vy::Fram : Vy::Sida;
            harVy = true;
        } else if (kommando == u"kamera") {
            r.kamera = kamera(ord, kalla, rad);
        } else if (kommando == u"bild") {
            r.bildkamera = kamera(ord, kalla, rad);
            harBild = true;
        } else if (kommando == u"stol") {
            if (ord.size() != 2 || (ord[1] != u"ja" && ord[1] != u"nej")) {
                fel(kalla, rad, QStringLiteral("stol tar ja eller nej"));
            }
            r.stol = ord[1] == u"ja";
        } else if (kommando == u"start") {
            const auto v = varden(ord, 1, kalla, rad);
            startvarden.insert(startvarden.end(), v.begin(), v.end());
        } else if (kommando == u"ga" || kommando == u"vila") {
            harStartat = true;
            if (ord.size() < 2) {
                fel(kalla, rad, QStringLiteral("%1 tar en tid i sekunder").arg(kommando));
            }
            Steg s;
            s.typ = kommando == u"ga" ? Steg::Ga : Steg::Vila;
            s.bilder = bilderFor(tal(ord[1], kalla, rad), kalla, rad);
            if (s.typ == Steg::Ga) {
                // A "ga" without joints is accepted and keeps the pose still for its time.
                s.mal = varden(ord, 2, kalla, rad);
                // With 0 frames the target would be taken over without a movement, and the figure
                // would jump.
                if (s.bilder == 0) {
                    fel(kalla, rad, QStringLiteral("en rörelse tar minst en bildruta"));
                }
            } else if (ord.size() != 2) {
                fel(kalla, rad, QStringLiteral("vila tar bara en tid"));
            }
            r.steg.push_back(std::move(s));
        } else if (kommando == u"hall") {
            harStartat = true;
            if (ord.size() < 2 || ord.size() > 3 || (ord.size() == 3 && ord[2] != u"bild")) {
                fel(kalla, rad, QStringLiteral("hall tar en tid i sekunder och möjligen \"bild\""));
            }
            const double sek = tal(ord[1], kalla, rad);
            // Works in tenths, with a tolerance for binary rounding: 2.5 s gives 25 and 2500 ms,
            // while 0.25 s gives 2.5, which is half a step from 3 and is refused. Whole tenths
            // also keep later stops on even 100 ms.
            const long tiondelar = std::lround(sek * 10);
            if (std::abs(sek * 10 - static_cast<double>(tiondelar)) > 1e-6 || tiondelar <= 0 ||
                tiondelar > 600) {
                fel(kalla, rad, QStringLiteral("en hållning är hela tiondels sekunder, 0,1 till 60"));
            }
            Steg s;
            s.typ = Steg::Hall;
            s.hallMs = static_cast<int>(tiondelar * 100);
            s.bild = ord.size() == 3;
            r.steg.push_back(std::move(s));
        } else if (kommando == u"upprepa") {
            harStartat = true;
            // A missing or surplus argument becomes 0, which the range check refuses with the same
            // message.
            const double n = ord.size() == 2 ? tal(ord[1], kalla, rad) : 0;
            if (n < 1 || n > 20 || n != std::floor(n)) {
                fel(kalla, rad, QStringLiteral("upprepa tar ett antal 1..20"));
            }
            // An index is stored rather than an iterator, since r.steg may move in memory as it
            // grows.
            block.emplace_back(r.steg.size(), static_cast<int>(n));
            blockrad.push_back(rad);
        } else if (kommando == u"slut") {
            if (block.empty()) {
                fel(kalla, rad, QStringLiteral("slut utan upprepa"));
            }
            const auto [borjan, ganger] = block.back();
            block.pop_back();
            blockrad.pop_back();
            // The body is copied out first, because a vector must not be given its own range to
            // insert. It already stands in the list once, so the loop adds one copy fewer than the
            // count. Inner blocks are unrolled before outer ones: one step inside upprepa 2 inside
            // upprepa 3 ends up as 6 steps.
            const std::vector<Steg> kropp(r.steg.begin() + static_cast<std::ptrdiff_t>(borjan), r.steg.end());
            for (int g = 1; g < ganger; ++g) {
                r.steg.insert(r.steg.end(), kropp.begin(), kropp.end());
            }
        } else {
            fel(kalla, rad, QStringLiteral("okänt kommando \"%1\"").arg(kommando));
        }
    }
    if (!block.empty()) {
        // The row reported is that of the innermost block still open.
        fel(kalla, blockrad.back(), QStringLiteral("upprepa utan slut"));
    }
    if (!harVy) {
        fel(kalla, 1, QStringLiteral("vy saknas"));
    }
    r.start = grundpose(r.vy);
    for (const auto& [led, v] : startvarden) {
        r.start[led] = v;
    }
    // Settled after the loop, so the order of "kamera" and "bild" does not matter.
    if (!harBild) {
        r.bildkamera = r.kamera;
    }
    return r;
}

// Frame 0 is the start pose, and frame n is shown at n * kBildMs. Each step continues from the
// last frame in the list, so nu must always equal that frame's pose when a step ends.
Tidslinje byggTidslinje(const Recept& recept, const QString& kalla) {
    Tidslinje t;
    Pose nu = recept.start;
    t.bilder.push_back(nu);
    int hallMs = 0;
    bool harBildpose = false, markerad = false;
    for (const Steg& s : recept.steg) {
        switch (s.typ) {
        case Steg::Ga: {
            // Starts from the current pose, so joints the step does not name stay where they are.
            Pose mal = nu;
            for (const auto& [led, v] : s.mal) {
                mal[led] = v;
            }
            // Counts from 1, as the pose for 0 is already the last frame. At k = s.bilder the
            // easing gives 1 and the target is reached.
            for (int k = 1; k <= s.bilder; ++k) {
                t.bilder.push_back(mellan(nu, mal, mjuk(static_cast<double>(k) / s.bilder)));
            }
            nu = mal;
            break;
        }
        case Steg::Vila:
            // A rest takes real video frames, unlike the length of a hold, which is only added to
            // the clock.
            t.bilder.insert(t.bilder.end(), static_cast<size_t>(s.bilder), nu);
            break;
        case Steg::Hall: {
            // The pose is reached at the last frame so far; stand still on both sides of a pause
            // point that falls on a whole 100 ms of video.
            const int natt = (static_cast<int>(t.bilder.size()) - 1) * kBildMs;
            // Rounds up to a whole 100 ms after the margin: a sum of 1240 gives 1300, and exactly
            // 1300 stays 1300.
            const int paus = (natt + kStillaMarginalMs + 99) / 100 * 100;
            while ((static_cast<int>(t.bilder.size()) - 1) * kBildMs < paus + kStillaMarginalMs) {
                t.bilder.push_back(nu);
            }
            // Stops are counted in exercise time, that is video time plus all earlier holds. Holds
            // of 2500 ms at 1300 and 4000 ms of video give the pairs 1300, 3800 and 6500, 9000.
            const int pausVid = paus + hallMs;
            const int fortsattVid = pausVid + s.hallMs;
            // The limit keeps the casts from wrapping; the total length is checked after the loop.
            t.stopp.push_back({static_cast<quint16>(std::min(pausVid, 65535)),
                               static_cast<quint16>(std::min(fortsattVid, 65535))});
            // This one stays in video time, without the holds.
            t.pauspunkterMs.push_back(paus);
            hallMs += s.hallMs;
            // The first hold, unless a hold is marked "bild".
            if (!markerad && (s.bild || !harBildpose)) {
                t.bildpose = nu;
                harBildpose = true;
                markerad = s.bild;
            }
            break;
        }
        }
    }
    // Fills up to a multiple of five frames by repeating the last pose: 101 frames become 105.
    while (t.bilder.size() % 5 != 0) {
        t.bilder.push_back(nu);
    }
    if (t.stopp.empty()) {
        throw Kallfel(QStringLiteral("%1: filmen har ingen hållning").arg(kalla).toStdString());
    }
    if (t.stopp.size() > kMaxStopp) {
        throw Kallfel(QStringLiteral("%1: %2 hållningar, högst %3 ryms")
                          .arg(kalla)
                          .arg(t.stopp.size())
                          .arg(kMaxStopp)
                          .toStdString());
    }
    const int langd = t.videoMs() + hallMs;
    // kOanvandStopp marks an unused stop, so the length has to stay below it as well as fit the
    // 16-bit field.
    if (langd >= kOanvandStopp) {
        throw Kallfel(QStringLiteral("%1: övningen blir %2 ms, längre än Langd rymmer")
                          .arg(kalla)
                          .arg(langd)
                          .toStdString());
    }
    t.langd = static_cast<quint16>(langd);
    return t;
}

// Places left over hold kOanvandStopp in both halves. The loop also ends at the table's size, so
// stops beyond the sixth would be left out.
std::array<TStopp, 6> stoppPar(const Tidslinje& tidslinje) {
    std::array<TStopp, 6> par;
    par.fill({kOanvandStopp, kOanvandStopp});
    for (size_t k = 0; k < tidslinje.stopp.size() && k < par.size(); ++k) {
        par[k] = tidslinje.stopp[k];
    }
    return par;
}
