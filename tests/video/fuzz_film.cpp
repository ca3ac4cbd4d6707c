// Any bytes as a film file: the opening fails with the program's error, or every frame of the film
// converts, at the stream's size and at a scaled one, as many at either; the sanitizers watch the
// memory the decoder and the conversion touch.
#include "core/rastfel.h"
#include "platform/video/avkodare.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <unistd.h>

namespace {

// Instrumented, the conversion costs about a microsecond a picture element: each pass over an input
// stops after this many, and films with a sequence larger than kStorstaBild are converted only at
// the scaled size, so that a short input of huge pictures does not run into the time limit.
constexpr qint64 kHogstPunkter = qint64(1) << 20;
constexpr qint64 kStorstaBild = 512 * 512;
const QSize kSkalad(97, 61);

QString filmfil;

// The largest picture a sequence header of the input gives. The header's 12 bits bound it: a film
// larger than that (the MPEG-2 extension's high bits) is beyond the largest side and ends there.
qint64 storstaBild(const uint8_t* d, size_t n) {
    qint64 storst = 0;
    for (size_t i = 0; i + 6 < n; ++i) {
        if (d[i] == 0 && d[i + 1] == 0 && d[i + 2] == 1 && d[i + 3] == 0xB3) {
            const int bredd = d[i + 4] << 4 | d[i + 5] >> 4;
            const int hojd = (d[i + 5] & 0x0f) << 8 | d[i + 6];
            storst = std::max(storst, qint64(bredd) * hojd);
        }
    }
    return storst;
}

struct Genomgang {
    int bilder = 0;
    bool hela = true; // the film's end was reached within kHogstPunkter
};

// Opens the film anew and converts its frames at mal (their own size when empty).
Genomgang avkoda(Avkodare& avkodare, QSize mal) {
    avkodare.oppna(filmfil);
    Genomgang g;
    QImage bild;
    qint64 punkter = 0;
    while (avkodare.nasta(bild, mal)) {
        const QSize s = bild.size();
        if (mal.isEmpty()
                ? s.isEmpty() || s.width() > Avkodare::kStorstaSida || s.height() > Avkodare::kStorstaSida
                : s != mal)
            std::abort();
        ++g.bilder;
        punkter += qint64(s.width()) * s.height();
        if (punkter >= kHogstPunkter) {
            g.hela = false;
            break;
        }
    }
    return g;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    filmfil = QDir::temp().filePath(QStringLiteral("rastino-fuzz-film-%1.m1v").arg(getpid()));
    std::atexit([] { QFile::remove(filmfil); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        QFile ut(filmfil);
        const auto langd = static_cast<qint64>(size);
        if (!ut.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            ut.write(reinterpret_cast<const char*>(data), langd) != langd)
            std::abort();
    }
    Avkodare avkodare;
    try {
        avkodare.oppna(filmfil);
    } catch (const Rastfel&) {
        return 0;
    }
    const QSize s = avkodare.storlek();
    if (s.isEmpty() || s.width() > Avkodare::kStorstaSida || s.height() > Avkodare::kStorstaSida)
        std::abort();
    const Genomgang skalad = avkoda(avkodare, kSkalad);
    if (storstaBild(data, size) <= kStorstaBild) {
        const Genomgang egen = avkoda(avkodare, {});
        // The size asked never decides which frames there are.
        if (skalad.hela && egen.hela && skalad.bilder != egen.bilder)
            std::abort();
    }
    return 0;
}
