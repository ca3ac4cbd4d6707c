/*
 * Builds an output folder from a folder of text sources: record tables, RTF texts, BMP pictures
 * and MPEG films. generera first has lasKallor load and cross-check the sources, so a fault found
 * there throws before old output is touched. Tables, texts and pictures are then written one after
 * another, and the films are shared out among threads. The loaded Kallor is not changed after
 * that, which lets the threads read it without a lock.
 */
#include "generator.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QtEndian>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>

#include "mpegkodare.h"
#include "rtfskrivare.h"

namespace {

QString lasText(const QString& fil) {
    QFile f(fil);
    if (!f.open(QIODevice::ReadOnly)) {
        throw Kallfel(QStringLiteral("%1: kan inte läsas").arg(fil).toStdString());
    }
    return QString::fromUtf8(f.readAll());
}

// QSaveFile writes to a temporary file and puts it in place at commit, so a failed write leaves an
// older file as it was.
void skriv(const QString& fil, const QByteArray& data) {
    QDir().mkpath(QFileInfo(fil).absolutePath());
    QSaveFile f(fil);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size() || !f.commit()) {
        throw std::runtime_error(QStringLiteral("%1: kan inte skrivas").arg(fil).toStdString());
    }
}

void skrivBmp(const QString& fil, const QImage& bild) {
    QDir().mkpath(QFileInfo(fil).absolutePath());
    QSaveFile f(fil);
    if (!f.open(QIODevice::WriteOnly) || !bild.save(&f, "BMP") || !f.commit()) {
        throw std::runtime_error(QStringLiteral("%1: kan inte skrivas").arg(fil).toStdString());
    }
}

// Numbered sources 1.txt .. N.txt of a folder, with no gaps.
QList<QString> numreradeTexter(const QString& mapp) {
    // Reading stops at the first missing number, and the count is then held against the folder's
    // .txt files: 1, 2 and 4 give two read but three found, which throws. An empty folder passes
    // here and is refused by lasKallor.
    QList<QString> ut;
    const QStringList filer = QDir(mapp).entryList({QStringLiteral("*.txt")}, QDir::Files);
    for (int n = 1; QFile::exists(QStringLiteral("%1/%2.txt").arg(mapp).arg(n)); ++n) {
        ut.append(lasText(QStringLiteral("%1/%2.txt").arg(mapp).arg(n)));
    }
    if (ut.size() != filer.size()) {
        throw Kallfel(
            QStringLiteral("%1: texterna ska heta 1.txt, 2.txt ... utan luckor").arg(mapp).toStdString());
    }
    return ut;
}

// A recipe carries two cameras, one for films and one for still pictures; bild picks the latter.
Scen scenFor(const Recept& r, bool bild) {
    return Scen{r.vy, r.stol, bild ? r.bildkamera : r.kamera};
}

constexpr int kForhandsbild = 110;
constexpr int kModellBredd = 80, kModellHojd = 100;

// Encodes the frames in order and writes the file once avsluta has returned the bytes, so a fault
// halfway leaves no partial film. Several threads run this at once, so k may only be read, while
// encoder and image are local.
void renderaFilm(const Kallor& k, const Filmdef& f, const QString& mal, const QString& rutor) {
    const Recept& r = k.recept.at(f.ovning);
    const Tidslinje& t = k.tidslinjer.at(f.ovning);
    const Utseende& ut = k.modell(f.modell);
    const Scen scen = scenFor(r, false);
    Mpegkodare kodare(f.bredd, f.hojd);
    QImage bild(f.bredd, f.hojd, QImage::Format_RGB32);
    for (size_t i = 0; i < t.bilder.size(); ++i) {
        rita(bild, scen, t.bilder[i], ut);
        kodare.lagg(bild);
        // With rutor set, every fifth frame is also saved as a picture: frame 25 of film 7 becomes
        // 7_0025.png. generera has created the folder by then.
        if (!rutor.isEmpty() && i % 5 == 0) {
            bild.save(
                QStringLiteral("%1/%2_%3.png").arg(rutor).arg(f.nummer).arg(i, 4, 10, QLatin1Char('0')));
        }
    }
    skriv(QStringLiteral("%1/mpeg/%2.m1v").arg(mal).arg(f.nummer), kodare.avsluta());
}

} // namespace

// Returns the first match as a reference into modeller, valid as long as that list is left alone.
const Utseende& Kallor::modell(const QString& namn) const {
    for (const Utseende& u : modeller) {
        if (u.namn == namn) {
            return u;
        }
    }
    throw Kallfel(QStringLiteral("modellen %1 är inte beskriven").arg(namn).toStdString());
}

Kallor lasKallor(const QString& kalla) {
    Kallor k;
    const QString katalogfil = kalla + QStringLiteral("/katalog.txt");
    k.katalog = lasKatalogdef(lasText(katalogfil), katalogfil);
    const QString modellfil = kalla + QStringLiteral("/modeller.txt");
    k.modeller = lasModeller(lasText(modellfil), modellfil);
    // The result is not used: the call throws here if a film names an unknown model, and not later
    // during rendering.
    for (const Filmdef& f : k.katalog.filmer) {
        k.modell(f.modell);
    }
    for (const TOvningspost& o : k.katalog.ovningar) {
        const QString fil = QStringLiteral("%1/rorelser/%2.txt").arg(kalla).arg(o.Nummer);
        k.recept[o.Nummer] = lasRecept(lasText(fil), fil);
        k.tidslinjer[o.Nummer] = byggTidslinje(k.recept.at(o.Nummer), fil);
        const QString textfil = QStringLiteral("%1/texter/%2.txt").arg(kalla).arg(o.Nummer);
        k.texter[o.Nummer] = lasText(textfil);
        // The text's first line, leading blank lines and outer spaces aside, must equal the
        // exercise's name in the catalogue.
        if (k.texter[o.Nummer].trimmed().section(u'\n', 0, 0).trimmed() != o.Namn) {
            throw Kallfel(QStringLiteral("%1: rubriken ska vara övningens namn \"%2\"")
                              .arg(textfil, o.Namn)
                              .toStdString());
        }
        const QList<const Filmdef*> filmer = k.katalog.filmerAv(o.Nummer);
        // generera takes an exercise's first film without a test of its own and relies on this
        // one.
        if (filmer.isEmpty()) {
            throw Kallfel(
                QStringLiteral("%1: övning %2 har ingen film").arg(katalogfil).arg(o.Nummer).toStdString());
        }
        // preview/N.bmp is both the exercise's preview and the position picture of film N.
        if (const Filmdef* samma = k.katalog.film(o.Nummer); samma && samma->ovning != o.Nummer) {
            throw Kallfel(
                QStringLiteral("%1: film %2 visar övning %3; bilden preview/%2.bmp hör till övning %2")
                    .arg(katalogfil)
                    .arg(o.Nummer)
                    .arg(samma->ovning)
                    .toStdString());
        }
    }
    const QString bildfil = kalla + QStringLiteral("/rorelser/modellbild.txt");
    k.modellbild = lasRecept(lasText(bildfil), bildfil);
    k.mikrotexter = numreradeTexter(kalla + QStringLiteral("/mikrotexter"));
    // The count is later written as 16 bits, hence the upper limit.
    if (k.mikrotexter.isEmpty() || k.mikrotexter.size() > 65535) {
        throw Kallfel(QStringLiteral("%1/mikrotexter: inga texter").arg(kalla).toStdString());
    }
    return k;
}

// Length and stops come from the exercise's timeline, so films of the same exercise share them.
// The result is sorted by number, whatever the catalogue's order.
QList<TFilmpost> filmposter(const Kallor& k) {
    QList<TFilmpost> ut;
    for (const Filmdef& f : k.katalog.filmer) {
        const Tidslinje& t = k.tidslinjer.at(f.ovning);
        TFilmpost p;
        p.Nummer = f.nummer;
        p.Langd = t.langd;
        p.Ovning = f.ovning;
        p.Modell = f.modell;
        p.Bredd = static_cast<quint16>(f.bredd);
        p.Hojd = static_cast<quint16>(f.hojd);
        p.Pip = f.pip ? 1 : 0;
        p.Stopp = stoppPar(t);
        ut.append(p);
    }
    std::sort(ut.begin(), ut.end(),
              [](const TFilmpost& a, const TFilmpost& b) { return a.Nummer < b.Nummer; });
    return ut;
}

void generera(const Generatorval& val) {
    const Kallor k = lasKallor(val.kalla);
    const QString& mal = val.mal;
    // An empty bara means everything. A selection narrows the preview pictures and the films;
    // tables, texts and model pictures are written in full either way.
    auto med = [&](quint16 ovning) { return val.bara.isEmpty() || val.bara.contains(ovning); };

    // A full run clears the folders, so that files of items since removed do not linger. A partial
    // run must keep the files it will not write again.
    if (val.bara.isEmpty()) {
        for (const char* mapp : {"mpeg", "rtf", "preview", "mikrotext", "modeller"}) {
            QDir(mal + u'/' + QLatin1String(mapp)).removeRecursively();
        }
    }
    QList<TOvningspost> ovningar = k.katalog.ovningar;
    std::sort(ovningar.begin(), ovningar.end(),
              [](const TOvningspost& a, const TOvningspost& b) { return a.Nummer < b.Nummer; });
    skriv(mal + QStringLiteral("/ovn.rsd"), kodaOvningar(ovningar));
    skriv(mal + QStringLiteral("/film.rsd"), kodaFilmer(filmposter(k)));

    for (const auto& [nummer, text] : k.texter) {
        skriv(QStringLiteral("%1/rtf/%2.rtf").arg(mal).arg(nummer), rtfskrivare::fran(text));
    }
    for (qsizetype i = 0; i < k.mikrotexter.size(); ++i) {
        skriv(QStringLiteral("%1/mikrotext/%2.rtf").arg(mal).arg(i + 1), rtfskrivare::fran(k.mikrotexter[i]));
    }
    // Two bytes with the low one first: 300 texts give 2C 01.
    QByteArray antal(2, '\0');
    qToLittleEndian(static_cast<quint16>(k.mikrotexter.size()), antal.data());
    skriv(mal + QStringLiteral("/mikrotext/antal.rsd"), antal);

    for (const Utseende& u : k.modeller) {
        skrivBmp(QStringLiteral("%1/modeller/%2.bmp").arg(mal, u.namn),
                 rita(kModellBredd, kModellHojd, scenFor(k.modellbild, false), k.modellbild.start, u));
    }
    // Position pictures of every film, and the preview of each exercise that has no film of its own
    // number (drawn with the exercise's first film's model).
    for (const Filmdef& f : k.katalog.filmer) {
        if (med(f.ovning)) {
            skrivBmp(QStringLiteral("%1/preview/%2.bmp").arg(mal).arg(f.nummer),
                     rita(kForhandsbild, kForhandsbild, scenFor(k.recept.at(f.ovning), true),
                          k.tidslinjer.at(f.ovning).bildpose, k.modell(f.modell)));
        }
    }
    for (const TOvningspost& o : ovningar) {
        // If a film has the exercise's number, the loop above has written this file, and lasKallor
        // has made sure that the film shows this exercise.
        if (med(o.Nummer) && !k.katalog.film(o.Nummer)) {
            const Filmdef* f = k.katalog.filmerAv(o.Nummer).first();
            skrivBmp(QStringLiteral("%1/preview/%2.bmp").arg(mal).arg(o.Nummer),
                     rita(kForhandsbild, kForhandsbild, scenFor(k.recept.at(o.Nummer), true),
                          k.tidslinjer.at(o.Nummer).bildpose, k.modell(f->modell)));
        }
    }

    // The films, the long part, on a pool of threads; each film's bytes depend on it alone.
    QList<const Filmdef*> jobb;
    for (const Filmdef& f : k.katalog.filmer) {
        if (med(f.ovning)) {
            jobb.append(&f);
        }
    }
    // The longest first, so that the pool ends together.
    std::stable_sort(jobb.begin(), jobb.end(), [&](const Filmdef* a, const Filmdef* b) {
        // The work is estimated as frames times pixels.
        return k.tidslinjer.at(a->ovning).bilder.size() * a->bredd * a->hojd >
               k.tidslinjer.at(b->ovning).bilder.size() * b->bredd * b->hojd;
    });
    if (!val.rutor.isEmpty()) {
        QDir().mkpath(val.rutor);
    }
    QDir().mkpath(mal + QStringLiteral("/mpeg"));
    // hardware_concurrency may return 0, so at least one thread is used, and no more than there
    // are films. The inner max keeps the upper limit at 1 with no jobs, since clamp needs its
    // limits in order.
    const int antalTradar =
        std::clamp(val.tradar > 0 ? val.tradar : static_cast<int>(std::thread::hardware_concurrency()), 1,
                   std::max<int>(1, static_cast<int>(jobb.size())));
    std::atomic<qsizetype> nasta{0};
    std::mutex felLas;
    std::exception_ptr forstaFel;
    std::vector<std::thread> tradar;
    for (int i = 0; i < antalTradar; ++i) {
        tradar.emplace_back([&]() {
            // The atomic counter hands an index to one thread only, so no film is rendered twice.
            for (qsizetype j = nasta++; j < jobb.size(); j = nasta++) {
                try {
                    renderaFilm(k, *jobb[j], mal, val.rutor);
                } catch (...) {
                    // An exception that left the thread's function would end the program, so the
                    // first one is kept for later. Moving nasta to the end makes the other threads
                    // stop after the film they are on.
                    const std::lock_guard las(felLas);
                    if (!forstaFel) {
                        forstaFel = std::current_exception();
                    }
                    nasta = jobb.size();
                }
            }
        });
    }
    // The threads refer to locals of this function, so they must be joined before it returns or
    // throws. After that forstaFel can be read without the lock.
    for (std::thread& t : tradar) {
        t.join();
    }
    if (forstaFel) {
        std::rethrow_exception(forstaFel);
    }
}
