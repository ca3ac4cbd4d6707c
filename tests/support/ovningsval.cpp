// ovningsval FIL NUMMER[,NUMMER...]: marks exactly the given exercises of an exercise file as
// selected and every other one as not selected, through the catalogue's own record codec, so that
// end-to-end tests never restate the record layout.

#include "core/textklass.h"

#include <QFile>
#include <QSet>
#include <QStringList>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("användning: ovningsval FIL NUMMER[,NUMMER...]\n", stderr);
        return 2;
    }
    QSet<quint16> valda;
    for (const QString& n : QString::fromLocal8Bit(argv[2]).split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const uint v = n.toUInt(&ok);
        if (!ok || v > 0xFFFF) {
            std::fprintf(stderr, "ovningsval: '%s' är inget övningsnummer\n", qPrintable(n));
            return 2;
        }
        valda.insert(static_cast<quint16>(v));
    }
    QFile fil(QString::fromLocal8Bit(argv[1]));
    if (!fil.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "ovningsval: %s: %s\n", argv[1], qPrintable(fil.errorString()));
        return 1;
    }
    QList<TOvningspost> poster = avkodaOvningar(fil.readAll());
    fil.close();
    for (TOvningspost& p : poster)
        p.Vald = valda.contains(p.Nummer) ? 1 : 0;
    if (!fil.open(QIODevice::WriteOnly | QIODevice::Truncate) || fil.write(kodaOvningar(poster)) < 0) {
        std::fprintf(stderr, "ovningsval: %s: %s\n", argv[1], qPrintable(fil.errorString()));
        return 1;
    }
    return 0;
}
