// Writes the seed films of the film decoder's fuzz target into the folder given: small films of the
// kinds the decoder meets, and the ones whose picture size changes mid-stream.
#include "tests/video/testfilm.h"

#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

bool spara(const QDir& dir, const char* namn, const QByteArray& film) {
    QFile ut(dir.filePath(QString::fromLatin1(namn)));
    const bool ok = !film.isEmpty() && ut.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                    ut.write(film) == film.size();
    if (!ok)
        std::fprintf(stderr, "%s kunde inte skrivas\n", namn);
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "användning: %s <mapp>\n", argv[0]);
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.mkpath(QStringLiteral(".")))
        return 1;

    testfilm::Val gra;
    gra.bredd = 64;
    gra.hojd = 48;
    gra.bilder = 8;
    testfilm::Val rorelse;
    rorelse.bredd = 48;
    rorelse.hojd = 36;
    rorelse.bilder = 14; // past the end of the first group of pictures
    rorelse.rorelse = true;
    testfilm::Val mpeg2 = gra;
    mpeg2.bredd = 50;
    mpeg2.hojd = 30;
    mpeg2.mpeg2 = true;
    testfilm::Val udda = gra;
    udda.bredd = 17;
    udda.hojd = 15;
    udda.bilder = 4;
    // Small sizes keep each run of the fuzzer short; they still differ after rounding to macroblocks.
    const auto byte = [](bool forstaBild, int bilder) {
        return testfilm::storleksbyte({forstaBild, bilder, 35, 29, 32, 30});
    };
    bool ok = spara(dir, "gra.m1v", testfilm::koda(gra));
    ok = spara(dir, "rorelse.m1v", testfilm::koda(rorelse)) && ok;
    ok = spara(dir, "mpeg2.m2v", testfilm::koda(mpeg2)) && ok;
    ok = spara(dir, "udda.m1v", testfilm::koda(udda)) && ok;
    ok = spara(dir, "storleksbyte_slut.m1v", byte(true, 0)) && ok;
    ok = spara(dir, "storleksbyte_fortsatt.m1v", byte(true, 2)) && ok;
    ok = spara(dir, "storleksbyte_utan_bild.m1v", byte(false, 2)) && ok;
    ok = spara(dir, "storleksbyte_stor.m1v", testfilm::storleksbyte({true, 1})) && ok;
    return ok ? 0 : 1;
}
