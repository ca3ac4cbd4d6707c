// Both catalogue readers over arbitrary bytes, then the choice and a save on what they read.
// Input: a 16-bit little-endian length L, L bytes of "ovn.rsd", the rest "film.rsd".

#include "core/textklass.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

void krav(bool villkor) {
    if (!villkor)
        std::abort();
}

// Draws from the input's own bytes, so that a finding can be replayed.
class Bytesslump final : public Slumpkalla {
public:
    explicit Bytesslump(quint64 fro)
        : tillstand_(fro | 1) {}
    quint32 dra(quint32 n) override {
        krav(n > 0);
        tillstand_ = tillstand_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<quint32>((tillstand_ >> 33) % n);
    }

private:
    quint64 tillstand_;
};

void skriv(const QString& namn, QByteArrayView data) {
    QFile f(namn);
    krav(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    krav(f.write(data.data(), data.size()) == data.size());
}

// A model name as the film file stores it.
QByteArray modellBytes(const QString& modell) {
    TFilmpost f;
    f.Modell = modell;
    const QByteArray b = kodaFilmpost(f);
    return b.mid(7, static_cast<unsigned char>(b[6]));
}

bool fore(const QByteArray& a, const QByteArray& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char p, char q) {
        return static_cast<unsigned char>(p) < static_cast<unsigned char>(q);
    });
}

quint16 normal(quint16 prioritet) {
    return prioritet == 3 ? 1 : prioritet == 4 ? 2 : prioritet;
}

bool harFilm(const TTextKlass& k, quint16 ovning, const QString& modell) {
    for (const TFilmpost& f : k.Filmlista())
        if (f.Ovning == ovning && (modell == kSlumpmassig || f.Modell == modell))
            return true;
    return false;
}

void provaVal(TTextKlass& k, const QString& modell) {
    bool mojligt = false;
    for (const TOvningspost& p : k.Ovningslista())
        if (p.Vald == 1 && p.Prioritet >= 1 && p.Prioritet <= 4 && harFilm(k, p.Nummer, modell))
            mojligt = true;
    for (int i = 0; i < 4; ++i) {
        const quint16 nr = k.ValjNastaFilm(modell);
        if (!mojligt) {
            krav(nr == kIngenFilm);
            continue;
        }
        const TOvningspost* aktuell = k.Aktuell();
        krav(aktuell != nullptr && aktuell->Vald == 1);
        bool hittad = false;
        for (const TFilmpost& f : k.Filmlista())
            if (f.Nummer == nr && f.Ovning == aktuell->Nummer &&
                (modell == kSlumpmassig || f.Modell == modell))
                hittad = true;
        krav(hittad);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Memory-backed where there is one: the save syncs to disk at every run.
    static QTemporaryDir katalog(QDir(QStringLiteral("/dev/shm")).exists()
                                     ? QStringLiteral("/dev/shm/rastino-fuzz-XXXXXX")
                                     : QDir::tempPath() + QStringLiteral("/rastino-fuzz-XXXXXX"));
    static const bool klar = katalog.isValid() && QDir::setCurrent(katalog.path());
    krav(klar);

    const QByteArrayView allt(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qsizetype langd = size >= 2 ? std::min<qsizetype>(data[0] | (data[1] << 8), allt.size() - 2) : 0;
    const QByteArrayView ovn = allt.sliced(std::min<qsizetype>(2, allt.size())).first(langd);
    const QByteArrayView filmer = allt.sliced(std::min<qsizetype>(2, allt.size()) + langd);

    // The pure readers: whole records only, stable through a write and a second read.
    const QList<TOvningspost> ovningar = avkodaOvningar(ovn);
    const QList<TFilmpost> filmlista = avkodaFilmer(filmer);
    krav(ovningar.size() == ovn.size() / kOvningspostStorlek);
    krav(filmlista.size() == filmer.size() / kFilmpostStorlek);
    krav(avkodaOvningar(kodaOvningar(ovningar)) == ovningar);
    krav(avkodaFilmer(kodaFilmer(filmlista)) == filmlista);
    for (const TOvningspost& p : ovningar)
        krav(p.Namn.size() <= kNamnKapacitet);

    // The file readers give what the pure readers give.
    skriv(QStringLiteral("ovn.rsd"), ovn);
    skriv(QStringLiteral("film.rsd"), filmer);
    TTextKlass k(std::make_unique<Bytesslump>(size * 0x9E3779B97F4A7C15ULL));
    krav(k.Ovningslista().size() == ovningar.size());
    krav(k.Filmlista().size() == filmlista.size());
    for (qsizetype i = 1; i < k.Ovningslista().size(); ++i)
        krav(k.Ovningslista()[i - 1].Nummer <= k.Ovningslista()[i].Nummer);
    for (qsizetype i = 0; i < filmlista.size(); ++i)
        krav(k.Filmlista()[i] == filmlista[filmlista.size() - 1 - i]);
    for (const TFilmpost& f : filmlista)
        krav(k.Modellista().contains(f.Modell));
    for (qsizetype i = 1; i < k.Modellista().size(); ++i)
        krav(fore(modellBytes(k.Modellista()[i - 1]), modellBytes(k.Modellista()[i])));

    // The choice ends, with a film of the model whenever one can be had.
    QStringList modeller = {kSlumpmassig, QStringLiteral("ingen")};
    modeller += k.Modellista().mid(0, 3);
    for (const QString& m : modeller)
        provaVal(k, m);

    // A preview changes no priority.
    QList<quint16> fore;
    for (const TOvningspost& p : k.Ovningslista())
        fore.append(p.Prioritet);
    for (qsizetype i = 0; i < std::min<qsizetype>(3, k.Ovningslista().size()); ++i)
        k.HittaFilm(k.Ovningslista()[i].Nummer, modeller.value(i % modeller.size()));
    for (qsizetype i = 0; i < k.Ovningslista().size(); ++i)
        krav(k.Ovningslista()[i].Prioritet == fore[i]);

    // A save reads back as the list in memory, with the shown marks dropped.
    k.SparaOvningar();
    TTextKlass igen(std::make_unique<Bytesslump>(1));
    krav(igen.Ovningslista().size() == k.Ovningslista().size());
    for (qsizetype i = 0; i < k.Ovningslista().size(); ++i) {
        TOvningspost p = k.Ovningslista()[i];
        p.Prioritet = normal(p.Prioritet);
        krav(igen.Ovningslista()[i] == p);
    }
    return 0;
}
