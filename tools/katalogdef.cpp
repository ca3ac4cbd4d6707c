/*
 * Parses a line-based table of exercises and films into a Katalogdef and checks each row as it is
 * read. lasKatalogdef remembers the section from the latest header, splits the row at '|' and
 * passes fields through nummer and kollaText. The lookups serve the parser too: they find
 * duplicates and resolve a film's exercise, so an exercise row has to stand above the films that
 * name it. The first error throws Kallfel with source and row, and no partial catalogue is
 * returned.
 */
#include "katalogdef.h"

#include <QRegularExpression>
#include <QStringList>

#include "core/teckenkod.h"
#include "rorelse.h"

namespace {

// The text goes in last, so a "%1" quoted from the input is not taken for a placeholder by a later
// arg.
[[noreturn]] void fel(const QString& kalla, int rad, const QString& text) {
    throw Kallfel(QStringLiteral("%1:%2: %3").arg(kalla).arg(rad).arg(text).toStdString());
}

// The range is checked before the cast: 65536 is refused instead of wrapping to 0.
quint16 nummer(const QString& ord, const QString& kalla, int rad) {
    bool ok = false;
    const uint n = ord.toUInt(&ok);
    if (!ok || n < 1 || n > 65535) {
        fel(kalla, rad, QStringLiteral("\"%1\" är inget nummer 1..65535").arg(ord));
    }
    return static_cast<quint16>(n);
}

// The length counts UTF-16 units. A character is refused when byteFor gives it a value below 0x20.
void kollaText(const QString& text, qsizetype kapacitet, const QString& vad, const QString& kalla, int rad) {
    if (text.isEmpty() || text.size() > kapacitet) {
        fel(kalla, rad, QStringLiteral("%1 ska vara 1..%2 tecken").arg(vad).arg(kapacitet));
    }
    for (QChar c : text) {
        if (teckenkod::byteFor(c.unicode()) < 0x20) {
            fel(kalla, rad,
                QStringLiteral("%1 har tecknet U+%2 som Windows-1252 saknar")
                    .arg(vad)
                    .arg(c.unicode(), 4, 16, QLatin1Char('0')));
        }
    }
}

} // namespace

// The pointer leads into ovningar, so it must not be kept across a change to that list. A number
// that is not there gives nullptr.
const TOvningspost* Katalogdef::ovning(quint16 nummer) const {
    for (const TOvningspost& o : ovningar) {
        if (o.Nummer == nummer) {
            return &o;
        }
    }
    return nullptr;
}

const Filmdef* Katalogdef::film(quint16 nummer) const {
    for (const Filmdef& f : filmer) {
        if (f.nummer == nummer) {
            return &f;
        }
    }
    return nullptr;
}

// The pointers lead into filmer and hold only while that list is unchanged. An exercise without
// films gives an empty list.
QList<const Filmdef*> Katalogdef::filmerAv(quint16 ovningsnummer) const {
    QList<const Filmdef*> ut;
    for (const Filmdef& f : filmer) {
        if (f.ovning == ovningsnummer) {
            ut.append(&f);
        }
    }
    std::sort(ut.begin(), ut.end(), [](const Filmdef* a, const Filmdef* b) { return a->nummer < b->nummer; });
    return ut;
}

Katalogdef lasKatalogdef(const QString& text, const QString& kalla) {
    Katalogdef k;
    enum { Ingen, Ovningar, Filmer } del = Ingen;
    const QStringList rader = text.split(u'\n');
    for (int i = 0; i < rader.size(); ++i) {
        const int rad = i + 1;
        QString linje = rader[i];
        // Comments are cut before anything else is looked at, so one may follow a header or a row,
        // and no field can contain '#'.
        if (const qsizetype c = linje.indexOf(u'#'); c >= 0) {
            linje.truncate(c);
        }
        linje = linje.trimmed();
        if (linje.isEmpty()) {
            continue;
        }
        if (linje == u"[ovningar]") {
            del = Ovningar;
            continue;
        }
        if (linje == u"[filmer]") {
            del = Filmer;
            continue;
        }
        // Empty parts are kept: "1||vald|X" still counts as four fields, and the empty one fails
        // its own check with a more precise message.
        QStringList falt = linje.split(u'|');
        for (QString& f : falt) {
            f = f.trimmed();
        }
        if (del == Ingen) {
            fel(kalla, rad, QStringLiteral("rader hör till [ovningar] eller [filmer]"));
        }
        if (del == Ovningar) {
            if (falt.size() != 4) {
                fel(kalla, rad, QStringLiteral("en övning har fyra fält: nummer | prioritet | val | namn"));
            }
            TOvningspost o;
            o.Nummer = nummer(falt[0], kalla, rad);
            if (k.ovning(o.Nummer)) {
                fel(kalla, rad, QStringLiteral("övning %1 finns redan").arg(o.Nummer));
            }
            if (falt[1] != u"prioriterad" && falt[1] != u"normal") {
                fel(kalla, rad, QStringLiteral("prioriteten är prioriterad eller normal"));
            }
            o.Prioritet = falt[1] == u"prioriterad" ? 1 : 2;
            if (falt[2] != u"vald" && falt[2] != u"ej vald") {
                fel(kalla, rad, QStringLiteral("valet är vald eller ej vald"));
            }
            o.Vald = falt[2] == u"vald" ? 1 : 0;
            kollaText(falt[3], kNamnKapacitet, QStringLiteral("namnet"), kalla, rad);
            o.Namn = falt[3];
            k.ovningar.append(o);
        } else {
            if (falt.size() != 5) {
                fel(kalla, rad,
                    QStringLiteral("en film har fem fält: nummer | övning | modell | storlek | pip"));
            }
            Filmdef f;
            f.nummer = nummer(falt[0], kalla, rad);
            if (k.film(f.nummer)) {
                fel(kalla, rad, QStringLiteral("film %1 finns redan").arg(f.nummer));
            }
            f.ovning = nummer(falt[1], kalla, rad);
            // Only exercises read so far are found. A header may return later in the text, which
            // just switches section again.
            if (!k.ovning(f.ovning)) {
                fel(kalla, rad, QStringLiteral("övning %1 är inte definierad (ovan)").arg(f.ovning));
            }
            kollaText(falt[2], kModellKapacitet, QStringLiteral("modellen"), kalla, rad);
            f.modell = falt[2];
            const auto m = QRegularExpression(QStringLiteral("^(\\d+)x(\\d+)$")).match(falt[3]);
            if (!m.hasMatch()) {
                fel(kalla, rad, QStringLiteral("storleken skrivs BREDDxHÖJD"));
            }
            // Digits too large for an int give 0 here, which the lower limit of 16 then refuses.
            f.bredd = m.captured(1).toInt();
            f.hojd = m.captured(2).toInt();
            // Both sides must be even, so with kMaxBredd at 339 the widest picture accepted is
            // 338.
            if (f.bredd < 16 || f.hojd < 16 || f.bredd > kMaxBredd || f.hojd > kMaxHojd || f.bredd % 2 ||
                f.hojd % 2) {
                fel(kalla, rad,
                    QStringLiteral("storleken ska vara jämn och 16x16..%1x%2").arg(kMaxBredd).arg(kMaxHojd));
            }
            if (falt[4] != u"pip" && falt[4] != u"-") {
                fel(kalla, rad, QStringLiteral("pip eller -"));
            }
            f.pip = falt[4] == u"pip";
            k.filmer.append(f);
        }
    }
    return k;
}
