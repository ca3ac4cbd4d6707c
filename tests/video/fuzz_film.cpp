// Any bytes as a film file: the opening fails with the program's error, or every frame of the film
// converts, at the stream's size and at a scaled one, as many at either; the sanitizers watch the
// memory the decoder and the conversion touch.
#include "platform/rastfel.h"
#include "platform/video/avkodare.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <cstdlib>
#include <unistd.h>

namespace {

// Converted pictures an input may cost at the stream's size: a few frames at the largest size, so a
// small input that repeats a tiny picture of a huge sequence does not run into the time limit.
constexpr qint64 kHogstPunkter = qint64(64) << 20;
const QSize kSkalad(97, 61);

QString filmfil;

bool inomGransen(QSize s) {
    return !s.isEmpty() && s.width() <= Avkodare::kStorstaSida && s.height() <= Avkodare::kStorstaSida;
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
    if (!inomGransen(avkodare.storlek()))
        std::abort();
    QImage bild;
    int bilder = 0;
    qint64 punkter = 0;
    while (punkter < kHogstPunkter && avkodare.nasta(bild)) {
        if (!inomGransen(bild.size()))
            std::abort();
        punkter += qint64(bild.width()) * bild.height();
        ++bilder;
    }
    const bool hela = punkter < kHogstPunkter;

    avkodare.oppna(filmfil);
    int skalade = 0;
    while (skalade < bilder && avkodare.nasta(bild, kSkalad)) {
        if (bild.size() != kSkalad)
            std::abort();
        ++skalade;
    }
    // The size asked never decides which frames there are.
    if (skalade != bilder || (hela && avkodare.nasta(bild, kSkalad)))
        std::abort();
    return 0;
}
