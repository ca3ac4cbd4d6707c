// Any settings file: read, written back and read again, the store gives the same values, keeps every
// line that is not one of the values it wrote byte for byte, and a second write changes nothing.
#include "core/globalaparametrar.h"
#include "core/installningslager_ini.h"
#include "core/teckenkod.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

QString g_fil;

QByteArray lasFil() {
    QFile f(g_fil);
    if (!f.open(QIODevice::ReadOnly))
        std::abort();
    return f.readAll();
}

void skrivFil(QByteArrayView b) {
    QFile f(g_fil);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(b.data(), b.size()) != b.size())
        std::abort();
}

// A name as the store reads one: UTF-8 where it is, else Windows-1252; one U+FEFF before it is not
// part of it, a second one is (the decoder would drop it too unless told to keep it).
QString namnAv(QByteArrayView b) {
    if (b.startsWith("\xEF\xBB\xBF"))
        b = b.sliced(3);
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString s = utf8(b);
    return utf8.hasError() ? teckenkod::franCp1252(b.data(), b.size()) : s;
}

bool arVarde(const QString& namn) {
    for (const Installning& i : kInstallningar)
        if (namn.compare(QLatin1String(i.namn), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

struct Innehall {
    QByteArray bom;
    QByteArray andra; // every line but the values written, one after the other, line ends included
    bool harGrupp = false;
    bool slutarUtanRadslut = false; // the last line is one of andra and has no line end
};

// The file split as the store splits it: lines end in LF, CR LF or CR.
Innehall dela(QByteArrayView fil) {
    Innehall ut;
    if (fil.startsWith("\xEF\xBB\xBF")) {
        ut.bom = fil.first(3).toByteArray();
        fil = fil.sliced(3);
    }
    bool iGruppen = false;
    qsizetype pos = 0;
    while (pos < fil.size()) {
        qsizetype slut = pos;
        while (slut < fil.size() && fil[slut] != '\n' && fil[slut] != '\r')
            ++slut;
        qsizetype nasta = slut;
        if (slut < fil.size())
            nasta += fil[slut] == '\r' && slut + 1 < fil.size() && fil[slut + 1] == '\n' ? 2 : 1;
        const QByteArrayView rad = fil.sliced(pos, slut - pos);
        const QByteArrayView t = rad.trimmed();
        bool var = false;
        if (!t.isEmpty() && t.front() == '[') {
            QByteArrayView namn = t.sliced(1);
            if (const qsizetype hak = namn.indexOf(']'); hak >= 0)
                namn = namn.first(hak);
            iGruppen = namnAv(namn.trimmed()).compare(kGrupp, Qt::CaseInsensitive) == 0;
            ut.harGrupp = ut.harGrupp || iGruppen;
        } else if (iGruppen && !t.isEmpty() && t.front() != ';' && t.front() != '#') {
            if (const qsizetype lika = rad.indexOf('='); lika >= 0)
                var = arVarde(namnAv(rad.first(lika).trimmed()));
        }
        if (!var)
            ut.andra += fil.sliced(pos, nasta - pos);
        ut.slutarUtanRadslut = !var && nasta == slut;
        pos = nasta;
    }
    return ut;
}

QByteArrayView utanRadslut(QByteArrayView b) {
    if (b.startsWith("\r\n"))
        return b.sliced(2);
    if (b.startsWith('\n') || b.startsWith('\r'))
        return b.sliced(1);
    return b;
}

std::vector<std::optional<QString>> lasAlla(Inilager& lager) {
    std::vector<std::optional<QString>> ut;
    for (const Installning& i : kInstallningar)
        ut.push_back(lager.las(kGrupp, QLatin1String(i.lasnamn)));
    return ut;
}

void skrivAlla(Inilager& lager, const std::vector<std::optional<QString>>& varden) {
    lager.borjaOmgang();
    for (size_t i = 0; i < std::size(kInstallningar); ++i)
        lager.skriv(kGrupp, QLatin1String(kInstallningar[i].namn), varden[i].value_or(QString()));
    lager.slutforOmgang();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // On a memory disk where there is one: every input is written three times, and synced.
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                 ? QStringLiteral("/dev/shm/rastino-fuzz-XXXXXX")
                                 : QDir::tempPath() + "/rastino-fuzz-XXXXXX");
    if (!dir.isValid())
        std::abort();
    g_fil = dir.filePath(QStringLiteral("Rastino.ini"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView fore(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    skrivFil(fore);
    Inilager forsta(g_fil);
    const auto varden = lasAlla(forsta);
    skrivAlla(forsta, varden);
    const QByteArray efter = lasFil();

    Inilager andra(g_fil);
    const auto igen = lasAlla(andra);
    for (size_t i = 0; i < varden.size(); ++i)
        if (igen[i] != varden[i].value_or(QString()))
            std::abort();

    const Innehall f = dela(fore), e = dela(efter);
    if (e.bom != f.bom || !e.andra.startsWith(f.andra))
        std::abort();
    QByteArrayView tillagt = QByteArrayView(e.andra).sliced(f.andra.size());
    // What was the last line gets a line end when lines follow it.
    if (f.slutarUtanRadslut && !tillagt.isEmpty()) {
        const QByteArrayView utan = utanRadslut(tillagt);
        if (utan.size() == tillagt.size())
            std::abort();
        tillagt = utan;
    }
    // Without the group, it comes at the end: its header, after a blank line unless there is one.
    if (f.harGrupp) {
        if (!tillagt.isEmpty())
            std::abort();
    } else {
        QByteArrayView rubrik = tillagt.startsWith('[') ? tillagt : utanRadslut(tillagt);
        if (!rubrik.startsWith("[Config]"))
            std::abort();
        rubrik = rubrik.sliced(8);
        if (const QByteArrayView rest = utanRadslut(rubrik); rest.size() == rubrik.size() || !rest.isEmpty())
            std::abort();
    }

    skrivAlla(andra, igen);
    if (lasFil() != efter)
        std::abort();
    Inilager tredje(g_fil);
    skrivAlla(tredje, lasAlla(tredje));
    if (lasFil() != efter)
        std::abort();
    return 0;
}
