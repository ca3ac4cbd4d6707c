// What a large settings file costs: the resident memory after the load and after a save, against the
// process before it, and the time of each. The file holds the [Config] group and, around it, many
// megabytes of short lines of other groups and comments (what another program or a careless edit may
// leave there), so the figures show what those lines cost, not the sixteen values.
//
//   bench_installningsfil [--mb <n>] [--sparningar <n>]
//
// Without --mb the file is 60 MB, just under the size the store reads at all.
#include "core/globalaparametrar.h"
#include "core/installningslager_ini.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// A field of /proc/self/status in kB.
long statusKb(const char* falt) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray namn = QByteArray(falt) + ':';
    for (const QByteArray& rad : f.readAll().split('\n'))
        if (rad.startsWith(namn))
            return rad.mid(namn.size()).trimmed().split(' ').first().toLong();
    return -1;
}

// Written a group at a time, so that making the file leaves no peak of its own in the figures.
bool skrivStorFil(const QString& fil, qint64 byte) {
    QFile f(fil);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray bit = "; sparad av ett annat program\n[Config]\nIntervall=30\nmikrointervall=10\nwizard=1\n";
    qint64 skrivet = 0, rader = 0;
    for (int grupp = 0; skrivet < byte; ++grupp) {
        bit += "\n[Annat" + QByteArray::number(grupp) + "]\n";
        for (int i = 0; i < 1000; ++i)
            bit += i % 10 == 0 ? QByteArray("; en kommentar\n") : "n" + QByteArray::number(i) + "=v\n";
        rader += bit.count('\n');
        if (f.write(bit) != bit.size())
            return false;
        skrivet += bit.size();
        bit.clear();
    }
    std::printf("fil: %lld byte, %lld rader\n", static_cast<long long>(skrivet),
                static_cast<long long>(rader));
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    qint64 mb = 60;
    int sparningar = 3;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--mb") == 0)
            mb = std::stoll(argv[i + 1]);
        else if (std::strcmp(argv[i], "--sparningar") == 0)
            sparningar = std::stoi(argv[i + 1]);
    }
    QTemporaryDir dir;
    const QString fil = dir.filePath(QStringLiteral("Rastino.ini"));
    if (!skrivStorFil(fil, mb * 1000 * 1000))
        return 1;
    QDir::setCurrent(dir.path());
    const long fore = statusKb("VmRSS");
    SkapaGlobala(skapaInilager(fil));

    QElapsedTimer t;
    t.start();
    LasInstallningar();
    const qint64 lasMs = t.elapsed();
    const long efterLas = statusKb("VmRSS");
    std::printf("läsning: %lld ms, intervall %u; resident %ld kB (före %ld kB, +%ld kB)\n",
                static_cast<long long>(lasMs), Parametrar.intervall, efterLas, fore, efterLas - fore);

    for (int n = 0; n < sparningar; ++n) {
        Parametrar.intervall = static_cast<quint16>(31 + n);
        t.restart();
        SparaInstallningar();
        const qint64 sparMs = t.elapsed();
        const long efter = statusKb("VmRSS");
        std::printf("sparning %d: %lld ms; resident %ld kB (+%ld kB)\n", n + 1,
                    static_cast<long long>(sparMs), efter, efter - fore);
    }
    std::printf("topp: %ld kB\n", statusKb("VmHWM"));
    return 0;
}
