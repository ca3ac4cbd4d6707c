#pragma once

// The exercise catalogue: the exercise and film records, their files "ovn.rsd" and "film.rsd" in the
// current directory, and the choice of the film to show at each exercise break.
//
// Nothing here reports an error: a missing or unreadable file reads as an empty list, a failed save
// leaves the files as they were.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>
#include <memory>
#include <optional>

#include "core/globalaparametrar.h"
#include "core/slumpkalla.h"
#include "core/sparfil.h"

// ---------------------------------------------------------------------------------------------------
// Records and their bytes
//
// Both records are little-endian. A short string of capacity N takes N+1 bytes: a length byte, then N
// character bytes in Windows-1252. Reading cuts a length byte above N to N and ignores the bytes after
// the length, the filler bytes and the 4-byte link slot at the end; writing puts 0 in all of those and
// cuts a longer text to N characters (a character outside the code page is written as '?').
// ---------------------------------------------------------------------------------------------------

inline constexpr qsizetype kOvningspostStorlek = 92;
inline constexpr qsizetype kFilmpostStorlek = 76;
inline constexpr qsizetype kNamnKapacitet = 80;
inline constexpr qsizetype kModellKapacitet = 30;

// One exercise of "ovn.rsd".
//   0  u16 Nummer | 2 Namn (length byte + 80) | 83 filler | 84 u16 Prioritet | 86 u8 Vald
//   87 filler | 88 link slot (4)
struct TOvningspost {
    quint16 Nummer = 0;
    QString Namn;
    // 1 prioritized, waiting; 2 normal, waiting; 3 prioritized, shown; 4 normal, shown in the current
    // cycle. Any other value keeps the exercise out of the choice.
    quint16 Prioritet = 0;
    quint8 Vald = 0; // 1 = selected; any other value counts as not selected

    bool operator==(const TOvningspost&) const = default;
};

// One hold of a film: the video holds at progress PausVid and goes on at FortsattVid (milliseconds).
struct TStopp {
    quint16 PausVid = 0;
    quint16 FortsattVid = 0;

    bool operator==(const TStopp&) const = default;
};

// One film of "film.rsd": one exercise performed by one model.
//   0 u16 Nummer | 2 u16 Langd | 4 u16 Ovning | 6 Modell (length byte + 30) | 37 filler
//   38 u16 Bredd | 40 u16 Hojd | 42 u8 Pip | 43 filler | 44 Stopp: 6 x (u16 PausVid, u16 FortsattVid)
//   68 u8 Reserv | 69 filler (3) | 72 link slot (4)
struct TFilmpost {
    quint16 Nummer = 0; // names "mpeg\<Nummer>.m1v" and "preview/<Nummer>.bmp"; numbered from 1
    quint16 Langd = 0;  // length of the exercise in milliseconds of exercise time
    quint16 Ovning = 0; // Nummer of the exercise shown
    QString Modell;     // compared exactly, case-sensitive
    quint16 Bredd = 0;
    quint16 Hojd = 0;
    quint8 Pip = 0; // nonzero: beep at each resume point
    std::array<TStopp, 6> Stopp{};
    quint8 Reserv = 0; // kept with the film, never interpreted

    bool operator==(const TFilmpost&) const = default;
};

// Pure codecs. A single record is exactly its record size; a decoder reads the first record-size bytes
// of what it is given (missing bytes read as 0). The list decoders take a whole file's bytes and give
// its whole records in file order (a trailing partial record is ignored); the list encoders write the
// records in list order. These are the bytes the catalogue reads and writes, for tools that make data
// directories.
QByteArray kodaOvningspost(const TOvningspost& post);
TOvningspost avkodaOvningspost(QByteArrayView post);
QByteArray kodaOvningar(const QList<TOvningspost>& poster);
QList<TOvningspost> avkodaOvningar(QByteArrayView fil);

QByteArray kodaFilmpost(const TFilmpost& post);
TFilmpost avkodaFilmpost(QByteArrayView post);
QByteArray kodaFilmer(const QList<TFilmpost>& poster);
QList<TFilmpost> avkodaFilmer(QByteArrayView fil);

// Writes the films to the file, in list order, replacing it atomically. The program itself never
// writes films: this is for tools. False when the file could not be written.
bool SparaFilmer(const QList<TFilmpost>& poster, const QString& fil = QStringLiteral("film.rsd"));

// ---------------------------------------------------------------------------------------------------
// Random draws
// ---------------------------------------------------------------------------------------------------

// The catalogue draws through a Slumpkalla (core/slumpkalla.h); tests put a scripted one in its place.

// ---------------------------------------------------------------------------------------------------
// The catalogue
// ---------------------------------------------------------------------------------------------------

// kSlumpmassig, the model setting that asks for a model drawn at random, is the settings' own
// (core/globalaparametrar.h).

// Film number 0 means "no film": ValjNastaFilm and HittaFilm return it when no film can be chosen, so
// film files number their films from 1.
inline constexpr quint16 kIngenFilm = 0;

class TTextKlass {
public:
    // Reads "ovn.rsd" and "film.rsd" from the current directory. Without a generator, one seeded from
    // the clock.
    explicit TTextKlass(std::unique_ptr<Slumpkalla> slump = nullptr);
    // Builds the catalogue from records as if they had been read from the two files in this order,
    // without touching any file.
    TTextKlass(const QList<TOvningspost>& ovningsfil, const QList<TFilmpost>& filmfil,
               std::unique_ptr<Slumpkalla> slump = nullptr);
    ~TTextKlass();
    TTextKlass(const TTextKlass&) = delete;
    TTextKlass& operator=(const TTextKlass&) = delete;

    // The exercises in ascending Nummer; equal numbers in the order they were read.
    const QList<TOvningspost>& Ovningslista() const { return ovningar_; }
    // The films in reverse file order.
    const QList<TFilmpost>& Filmlista() const { return filmer_; }
    // Every distinct Modell of the films once, ascending by their Windows-1252 bytes (unsigned), a
    // proper prefix before the longer name.
    const QStringList& Modellista() const { return modeller_; }

    // The current exercise, the one chosen last; nullptr for none. Points into Ovningslista.
    const TOvningspost* Aktuell() const;

    quint16 AntalOvningar() const { return static_cast<quint16>(ovningar_.size()); }
    // Selected exercises (Vald = 1) by class, as of the last RaknaKlasser: waiting prioritized
    // (Prioritet 1), waiting normal (2), all prioritized (1 or 3), all normal (2 or 4).
    quint16 VantarPrio() const { return vantarPrio_; }
    quint16 VantarNormal() const { return vantarNormal_; }
    quint16 AllaPrio() const { return allaPrio_; }
    quint16 AllaNormal() const { return allaNormal_; }
    void RaknaKlasser();

    // The first exercise with the number (of equal numbers, the one read first); nullptr for none.
    const TOvningspost* SokOvning(quint16 nummer) const;
    // The first film of Filmlista with the number (of equal numbers, the one last in the film file).
    const TFilmpost* SokFilm(quint16 nummer) const;
    // Copies; a default (all zero) record when no entry has the number.
    TOvningspost HamtaOvning(quint16 nummer) const;
    TFilmpost HamtaFilm(quint16 nummer) const;

    // Set Vald or Prioritet of the exercise that SokOvning gives; no recount. Unknown numbers change
    // nothing.
    void SattVald(quint16 nummer, quint8 vald);
    void SattPrioritet(quint16 nummer, quint16 prioritet);
    // Sets Prioritet of the entry at position plats of Ovningslista (for resetting every entry,
    // duplicates included); no recount. A position outside the list changes nothing.
    void SattPrioritetVid(qsizetype plats, quint16 prioritet);

    // Copies "ovn.rsd" to "ovn.bak", then writes the exercise list to "ovn.rsd" in list order,
    // Prioritet and Vald as they are in memory. The new file replaces the old one only once it is
    // wholly written, so "ovn.rsd" holds either the old or the new list; in a folder that takes no
    // new file a writable "ovn.rsd" is rewritten where it is. Leftovers of a save that was killed are
    // removed first. Tells why the list could not be written (the backup is not asked for).
    Sparfel SparaOvningar();

    // The film for the next exercise of a series, for the model setting ("Slumpmässig" or a model's
    // name). 74 times in 100 it asks for a prioritized exercise. The chosen exercise becomes Aktuell
    // and is marked shown; exercises without a film of the model are passed over and stay marked
    // shown. kIngenFilm when no selected exercise has a film of the model (none at all under
    // "Slumpmässig"); should only the class not asked for have one, the film comes from that class.
    quint16 ValjNastaFilm(const QString& modellnamn);

    // The film of one exercise for the model setting, for a preview. Under "Slumpmässig" the model is
    // drawn among the films of Aktuell (not of ovning). Found: Aktuell becomes the exercise ovning;
    // not found: Aktuell becomes none and the result is kIngenFilm. No Prioritet changes.
    quint16 HittaFilm(quint16 ovning, const QString& modellnamn);

    // Chooses the next exercise of the class asked for (the other class if that one has no selected
    // exercise), cycling so that each selected exercise of a class comes once before any comes again.
    // It becomes Aktuell and is marked shown. False, with nothing changed, when no selected exercise
    // has a Prioritet of 1..4.
    bool ValjOvning(bool prio);

    // Replaces modell by the Modell of a film of Aktuell drawn at random; unchanged when Aktuell has no
    // films or is none.
    void SlumpaModell(QString& modell);

private:
    // Take the records of a file in file order into the lists.
    void LasOvningar(QList<TOvningspost> fil);
    void LasFilmer(const QList<TFilmpost>& fil);
    void ByggModellista();
    bool HarModell(const QString& modell) const;
    void LaggTillModell(const QString& modell);
    quint32 dra(quint32 n);
    bool klassensVal(bool prio) const;
    bool harKandidat(bool prio, const QString& modellnamn) const;
    const TFilmpost* filmFor(quint16 ovning, const QString& modell) const;
    qsizetype sokOvningsplats(quint16 nummer) const;

    std::unique_ptr<Slumpkalla> slump_;
    QList<TOvningspost> ovningar_;
    QList<TFilmpost> filmer_;
    QStringList modeller_;
    std::optional<qsizetype> aktuell_;
    quint16 vantarPrio_ = 0;
    quint16 vantarNormal_ = 0;
    quint16 allaPrio_ = 0;
    quint16 allaNormal_ = 0;
};
