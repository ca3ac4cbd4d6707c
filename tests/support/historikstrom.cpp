// Writes events into a history file through the program's own store, without end, for the
// end-to-end test that kills it at random moments: historikstrom <file>. Prints "igang" once the
// first event is written.
#include "platform/historik/historiklager_sqlite.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("historikstrom <fil>\n", stderr);
        return 2;
    }
    const auto lager = skapaSqlitelager(QString::fromLocal8Bit(argv[1]), [](const QString& t) {
        std::fprintf(stderr, "%s\n", qPrintable(t));
    });
    const QDateTime start = QDateTime::currentDateTime();
    for (qint64 i = 0;; ++i) {
        lager->skriv({start.addSecs(i), historik::Slag::Ovning, historik::kKlar, static_cast<int>(i % 40),
                      QStringLiteral("Nicke %1").arg(i).repeated(20), i});
        if (i % 50 == 0)
            lager->rensa(start.addSecs(i - 1000));
        if (i == 0) {
            std::puts("igang");
            std::fflush(stdout);
        }
    }
}
