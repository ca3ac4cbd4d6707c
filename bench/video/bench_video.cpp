// Measures what the exercise window costs while its film plays: CPU time (all threads, the decoder's
// included) as a share of one core, and the peak resident memory above the idle process. Three
// phases in one process: idle with no window, the window open with its first frame cued, and the
// film playing from "Starta" until the window closes by itself.
//
//   bench_video [--film <file.m1v>] [--sekunder <n>] [--gange <n>]
//
// Without --film it plays a film made on the spot (338 x 334, 25 frames a second, moving). Runs on
// the platform in force: under X (Xvfb, see kor.sh) it includes the cost of drawing to the screen.
#include "breaks/Ovn1.h"
#include "core/globalaparametrar.h"
#include "core/ljud.h"
#include "core/tjanster.h"
#include "platform/meddelanden.h"
#include "platform/riktiga.h"
#include "platform/video/avkodare.h"
#include "platform/video/videospelare.h"
#include "platform/webboppnare.h"
#include "tests/video/testfilm.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

namespace {

double cpuSekunder() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return r.ru_utime.tv_sec + r.ru_utime.tv_usec / 1e6 + r.ru_stime.tv_sec + r.ru_stime.tv_usec / 1e6;
}

// A field of /proc/self/status in kB.
long statusKb(const char* falt) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray namn = QByteArray(falt) + ':';
    for (const QByteArray& rad : f.readAll().split('\n')) {
        if (rad.startsWith(namn))
            return rad.mid(namn.size()).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

void korLoop(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

struct Fas {
    double cpu = 0;
    double vagg = 0;
    double andel() const { return vagg > 0 ? 100.0 * cpu / vagg : 0; }
};

template <class F> Fas mat(F&& kor) {
    QElapsedTimer klocka;
    klocka.start();
    const double fore = cpuSekunder();
    kor();
    return {cpuSekunder() - fore, klocka.elapsed() / 1000.0};
}

class Tyst : public Meddelanden {
public:
    Svar visa(const Ruta& r) override {
        std::fprintf(stderr, "meddelande: %s\n", qPrintable(r.text));
        return Svar::OK;
    }
};
class IngetLjud : public Ljud {
public:
    void pip() override {}
};
class IngenWebb : public Webboppnare {
public:
    void oppna(const QUrl&) override {}
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Rastino"));
    sattVideomodulensPlats(QStringLiteral(RASTINO_VIDEOMODUL_BYGG));
    QString film;
    int vilosekunder = 5;
    int gange = 3;
    const QStringList arg = app.arguments();
    for (int i = 1; i + 1 < arg.size(); ++i) {
        if (arg[i] == QLatin1String("--film"))
            film = QFileInfo(arg[i + 1]).absoluteFilePath();
        else if (arg[i] == QLatin1String("--sekunder"))
            vilosekunder = arg[i + 1].toInt();
        else if (arg[i] == QLatin1String("--gange"))
            gange = std::max(1, arg[i + 1].toInt());
    }

    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    QDir().mkpath(QStringLiteral("mpeg"));
    QDir().mkpath(QStringLiteral("rtf"));
    if (film.isEmpty()) {
        testfilm::Val val;
        val.bredd = 338;
        val.hojd = 334;
        val.bilder = 25 * 20;
        val.rorelse = true;
        if (!testfilm::skriv(QStringLiteral("mpeg/1.m1v"), val)) {
            std::fprintf(stderr, "kunde inte göra en film\n");
            return 1;
        }
    } else if (!QFile::copy(film, QStringLiteral("mpeg/1.m1v"))) {
        std::fprintf(stderr, "kunde inte kopiera %s\n", qPrintable(film));
        return 1;
    }
    QFile text(QStringLiteral("rtf/1.rtf"));
    text.open(QIODevice::WriteOnly);
    text.write("{\\rtf1\\ansi\\b Axelrullning\\b0\\par 1. Lyft axlarna.\\par 2. Rulla dem bak\\'e5t.\\par}");
    text.close();

    // The film's own size and length from the decoder.
    Avkodare avkodare;
    avkodare.oppna(QStringLiteral("mpeg/1.m1v"));
    int bilder = 0;
    for (QImage bild; avkodare.nasta(bild);)
        ++bilder;
    TFilmpost post;
    post.Nummer = 1;
    post.Ovning = 1;
    post.Bredd = static_cast<quint16>(avkodare.storlek().width());
    post.Hojd = static_cast<quint16>(avkodare.storlek().height());
    const int langd = static_cast<int>(bilder * 1000.0 / avkodare.bildfrekvens());
    post.Langd = static_cast<quint16>(std::min(65000, (langd + 99) / 100 * 100));
    post.Stopp.fill({65535, 65535});
    TOvningspost ovn;
    ovn.Nummer = 1;
    ovn.Namn = QStringLiteral("Axelrullning");
    TTextKlass katalog({ovn}, {post});
    Katalog = &katalog;
    Parametrar.Nuvarandeovning = 1;

    auto timers = skapaQtTimerfabrik();
    Tyst meddelanden;
    IngetLjud ljud;
    IngenWebb webb;
    tjanster().timers = timers.get();
    tjanster().meddelanden = &meddelanden;
    tjanster().ljud = &ljud;
    tjanster().webb = &webb;

    korLoop(500); // settle after start-up
    const long viloRss = statusKb("VmRSS");
    const Fas vila = mat([&] { korLoop(vilosekunder * 1000); });

    // Each window anew, as the series loop opens them. A virtual machine's pauses can be booked as CPU
    // time of whatever ran at the moment, so the median of a few plays is the figure.
    QList<Fas> kodade;
    QList<Fas> spelade;
    long fonsterRss = 0;
    for (int i = 0; i < gange; ++i) {
        TOvningsform f;
        QEventLoop stangd;
        QObject::connect(&f, &QDialog::finished, &stangd, &QEventLoop::quit);
        f.show();
        kodade.append(mat([&] { korLoop(vilosekunder * 1000); }));
        fonsterRss = std::max(fonsterRss, statusKb("VmRSS"));
        if (!f.StartButton->isEnabled()) {
            std::fprintf(stderr, "filmen kunde inte köas\n");
            return 1;
        }
        f.StartButton->click();
        spelade.append(mat([&] { stangd.exec(); }));
        std::fprintf(stderr, "spelning %d: %.2f %% av en kärna\n", i + 1, spelade.last().andel());
    }
    const long topp = statusKb("VmHWM");
    auto median = [](QList<Fas> f) {
        std::sort(f.begin(), f.end(), [](const Fas& a, const Fas& b) { return a.andel() < b.andel(); });
        return f[f.size() / 2];
    };
    const Fas kode = median(kodade);
    const Fas spel = median(spelade);
    double minst = spelade.first().andel();
    for (const Fas& f : spelade)
        minst = std::min(minst, f.andel());

    std::printf("plattform           %s\n", qPrintable(QGuiApplication::platformName()));
    std::printf("film                %dx%d, %d bilder, %.0f bilder/s, Langd %d ms\n", post.Bredd, post.Hojd,
                bilder, avkodare.bildfrekvens(), post.Langd);
    std::printf("vila utan fönster   %5.2f %% av en kärna (%.2f s CPU på %.1f s)\n", vila.andel(), vila.cpu,
                vila.vagg);
    std::printf("(median av %d)\n", gange);
    std::printf("fönster, köad film  %5.2f %% av en kärna (%.2f s CPU på %.1f s)\n", kode.andel(), kode.cpu,
                kode.vagg);
    std::printf("filmen spelas       %5.2f %% av en kärna (%.2f s CPU på %.1f s; lägst %.2f %%)\n",
                spel.andel(), spel.cpu, spel.vagg, minst);
    std::printf("minne i vila        %6.1f MB\n", viloRss / 1024.0);
    std::printf("minne, fönster öppet %5.1f MB\n", fonsterRss / 1024.0);
    std::printf("toppminne           %6.1f MB (%.1f MB mer än i vila)\n", topp / 1024.0,
                (topp - viloRss) / 1024.0);
    std::printf("spelning: %.2f %% CPU (mål < 5), +%.1f MB (mål < 25)\n", spel.andel() - vila.andel(),
                (topp - viloRss) / 1024.0);
    Katalog = nullptr;
    return 0;
}
