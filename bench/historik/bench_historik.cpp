// How long the Statistik window takes to open over a year of history: 365 days of 20 events each,
// written through the program's store into a new file, then the window made and painted five times.
//   QT_QPA_PLATFORM=offscreen bench_historik [file]
#include "core/historik.h"
#include "info/Statistik.h"
#include "platform/historik/historiklager_sqlite.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString fil =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : dir.filePath(QStringLiteral("historik.sqlite"));
    // Events left by an earlier run would add to the count, so the file goes first, even one named
    // on the command line.
    QFile::remove(fil);
    auto lager = skapaSqlitelager(fil, [](const QString& t) { std::fprintf(stderr, "%s\n", qPrintable(t)); });
    const QDateTime nu = QDateTime::currentDateTime();
    const char* utfall[] = {"klar", "klar", "uppskjuten", "avbruten"};
    // Started once the store exists, so creating it is not counted.
    QElapsedTimer skriv;
    skriv.start();
    for (int d = 0; d < 365; ++d) {
        // The events start eight hours into the day and lie 25 minutes apart: i = 19 comes 28500 s
        // after the first, normally at 15:55.
        const QDateTime dag = nu.addDays(-d).date().startOfDay().addSecs(8 * 3600);
        for (int i = 0; i < 20; ++i) {
            const QDateTime t = dag.addSecs(i * 1500);
            // Each day gets 4 Serie, 4 Aktiv and 12 Ovning events. Over those 12, i % 4 takes each
            // value three times: six "klar", three "uppskjuten", three "avbruten".
            if (i % 5 == 0)
                lager->skriv({t, historik::Slag::Serie, QStringLiteral("timer"), 0, {}, 0});
            else if (i % 5 == 4)
                lager->skriv({t, historik::Slag::Aktiv, {}, 0, {}, 40});
            else
                lager->skriv({t, historik::Slag::Ovning, QString::fromLatin1(utfall[i % 4]), i,
                              QStringLiteral("Nicke"), 0});
        }
    }
    std::printf("%-40s %lld ms\n", "writing 7300 events", static_cast<long long>(skriv.elapsed()));
    std::vector<qint64> tider;
    for (int varv = 0; varv < 5; ++varv) {
        QElapsedTimer t;
        t.start();
        TStatistik fonster(lager.get(), nu);
        fonster.show();
        // No event loop runs here, so grab() forces the painting that show() may leave pending.
        fonster.grab();
        tider.push_back(t.elapsed());
    }
    // Index 2 is the middle of five sorted times and must follow the number of rounds.
    std::sort(tider.begin(), tider.end());
    std::printf("%-40s %lld ms (median of 5, slowest %lld ms)\n", "Statistik window open and painted",
                static_cast<long long>(tider[2]), static_cast<long long>(tider.back()));
}
