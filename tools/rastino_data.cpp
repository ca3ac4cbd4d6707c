// rastino-data KÄLLA MÅL [--bara N,N...] [--jobb N] [--rutor MAPP]
// Builds the data directory MÅL from the sources in KÄLLA.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <cstdio>

#include "generator.h"

namespace {

// Exit code 2 means a faulty command line, as opposed to 1 when the generation itself fails.
int anvandning() {
    std::fputs("användning: rastino-data KÄLLA MÅL [--bara N,N...] [--jobb N] [--rutor MAPP]\n", stderr);
    return 2;
}

} // namespace

// Options may stand anywhere among the arguments; what is left over must be exactly two, the
// source first and the target second. Nothing is generated until the whole command line has been
// accepted.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList arg = app.arguments();
    arg.removeFirst();
    Generatorval val;
    QStringList fria;
    for (qsizetype i = 0; i < arg.size(); ++i) {
        const QString& a = arg[i];
        // An option standing last has no value, so it falls through to the "--" branch below and
        // gives the usage text.
        if ((a == u"--bara" || a == u"--jobb" || a == u"--rutor") && i + 1 < arg.size()) {
            const QString v = arg[++i];
            bool ok = true;
            if (a == u"--bara") {
                for (const QString& n : v.split(u',')) {
                    val.bara.append(static_cast<quint16>(n.toUInt(&ok)));
                    // Checked for each number, since the next conversion overwrites ok. An empty
                    // item, as in "3,,5", is refused here.
                    if (!ok) {
                        return anvandning();
                    }
                }
            } else if (a == u"--jobb") {
                val.tradar = v.toInt(&ok);
            } else {
                val.rutor = v;
            }
            if (!ok) {
                return anvandning();
            }
        } else if (a.startsWith(u"--")) {
            return anvandning();
        } else {
            fria.append(a);
        }
    }
    if (fria.size() != 2) {
        return anvandning();
    }
    val.kalla = fria[0];
    val.mal = fria[1];
    QElapsedTimer klocka;
    klocka.start();
    try {
        generera(val);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "rastino-data: %s\n", e.what());
        return 1;
    }
    std::fprintf(stderr, "rastino-data: %s klar på %.1f s\n", qPrintable(val.mal), klocka.elapsed() / 1000.0);
    return 0;
}
