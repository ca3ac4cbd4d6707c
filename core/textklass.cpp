/*
 * Reads and writes the fixed-size exercise and film records, and chooses the next exercise and
 * film from them. ValjNastaFilm draws a class, then ValjOvning draws a waiting exercise and marks
 * it shown by adding 2 to its Prioritet: 1 becomes 3, 2 becomes 4. When a class has none waiting,
 * its marks are taken back and a new round starts. These steps share the class counters, which are
 * only as fresh as the last RaknaKlasser, and aktuell_, an index into ovningar_.
 */
#include "core/textklass.h"

#include "core/sokvag.h"
#include "core/sparfil.h"
#include "core/teckenkod.h"

#include <QDir>
#include <QFile>
#include <algorithm>

namespace {

// ---- little-endian fields, bounds-checked so that a short buffer reads as zeros ----

quint8 byteVid(QByteArrayView b, qsizetype i) {
    return i < b.size() ? static_cast<quint8>(b[i]) : 0;
}

// The low byte comes first: 0x2C followed by 0x01 gives 0x012C, which is 300.
quint16 ord(QByteArrayView b, qsizetype i) {
    return static_cast<quint16>(byteVid(b, i) | (byteVid(b, i + 1) << 8));
}

// A length byte comes first, then the text. A length above kapacitet is cut to it, so a wrong
// length byte takes no more than that many characters.
QString kortStrang(QByteArrayView b, qsizetype i, qsizetype kapacitet) {
    const qsizetype langd = std::min<qsizetype>(byteVid(b, i), kapacitet);
    QString ut;
    ut.reserve(langd);
    for (qsizetype k = 0; k < langd; ++k)
        ut.append(QChar(teckenkod::tecken(byteVid(b, i + 1 + k))));
    return ut;
}

void skrivOrd(QByteArray& b, qsizetype i, quint16 v) {
    b[i] = static_cast<char>(v & 0xFF);
    b[i + 1] = static_cast<char>(v >> 8);
}

// Each UTF-16 unit becomes one byte, so cutting the text also bounds the bytes. kapacitet must fit
// the single length byte, and b must already have its full size, since the copy does not grow it.
void skrivKortStrang(QByteArray& b, qsizetype i, qsizetype kapacitet, const QString& text) {
    const QByteArray bytes = teckenkod::tillCp1252(text.left(kapacitet));
    b[i] = static_cast<char>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), b.begin() + i + 1);
}

template <typename Post, typename Avkoda>
QList<Post> avkodaAlla(QByteArrayView fil, qsizetype storlek, Avkoda avkoda) {
    QList<Post> ut;
    // The division drops an incomplete record at the end: 25 bytes with a storlek of 10 give two
    // records.
    const qsizetype antal = fil.size() / storlek;
    ut.reserve(antal);
    for (qsizetype k = 0; k < antal; ++k)
        ut.append(avkoda(fil.sliced(k * storlek, storlek)));
    return ut;
}

template <typename Post, typename Koda>
QByteArray kodaAlla(const QList<Post>& poster, qsizetype storlek, Koda koda) {
    QByteArray ut;
    ut.reserve(poster.size() * storlek);
    for (const Post& p : poster)
        ut.append(koda(p));
    return ut;
}

// The catalogue's files lie in the current directory as it is at the moment of the operation.
QString katalogfil(const QString& namn) {
    return QDir::current().absoluteFilePath(sokvag::hitta(namn));
}

// A file that cannot be opened reads as empty and so decodes to no records; the constructor gets
// an empty list, not an error.
QByteArray lasFil(const QString& namn) {
    QFile f(katalogfil(namn));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Byte order of the names as stored: unsigned bytes, a proper prefix first.
bool fore(const QString& a, const QString& b) {
    const QByteArray x = teckenkod::tillCp1252(a);
    const QByteArray y = teckenkod::tillCp1252(b);
    return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(), [](char p, char q) {
        // Where char is signed, 0xE5 would count as negative and sort before 'a' without the
        // casts.
        return static_cast<unsigned char>(p) < static_cast<unsigned char>(q);
    });
}

} // namespace

// ---- records ----

QByteArray kodaOvningspost(const TOvningspost& post) {
    // Bytes that no field covers stay zero. The offsets here must agree with those in
    // avkodaOvningspost.
    QByteArray b(kOvningspostStorlek, '\0');
    skrivOrd(b, 0, post.Nummer);
    skrivKortStrang(b, 2, kNamnKapacitet, post.Namn);
    skrivOrd(b, 84, post.Prioritet);
    b[86] = static_cast<char>(post.Vald);
    return b;
}

TOvningspost avkodaOvningspost(QByteArrayView b) {
    TOvningspost p;
    p.Nummer = ord(b, 0);
    p.Namn = kortStrang(b, 2, kNamnKapacitet);
    p.Prioritet = ord(b, 84);
    p.Vald = byteVid(b, 86);
    return p;
}

QByteArray kodaOvningar(const QList<TOvningspost>& poster) {
    return kodaAlla(poster, kOvningspostStorlek, kodaOvningspost);
}

QList<TOvningspost> avkodaOvningar(QByteArrayView fil) {
    return avkodaAlla<TOvningspost>(fil, kOvningspostStorlek, avkodaOvningspost);
}

QByteArray kodaFilmpost(const TFilmpost& post) {
    QByteArray b(kFilmpostStorlek, '\0');
    skrivOrd(b, 0, post.Nummer);
    skrivOrd(b, 2, post.Langd);
    skrivOrd(b, 4, post.Ovning);
    skrivKortStrang(b, 6, kModellKapacitet, post.Modell);
    skrivOrd(b, 38, post.Bredd);
    skrivOrd(b, 40, post.Hojd);
    b[42] = static_cast<char>(post.Pip);
    // Each stop takes four bytes, PausVid before FortsattVid: k = 2 writes at 52 and 54.
    for (std::size_t k = 0; k < post.Stopp.size(); ++k) {
        skrivOrd(b, 44 + 4 * static_cast<qsizetype>(k), post.Stopp[k].PausVid);
        skrivOrd(b, 46 + 4 * static_cast<qsizetype>(k), post.Stopp[k].FortsattVid);
    }
    b[68] = static_cast<char>(post.Reserv);
    return b;
}

TFilmpost avkodaFilmpost(QByteArrayView b) {
    TFilmpost p;
    p.Nummer = ord(b, 0);
    p.Langd = ord(b, 2);
    p.Ovning = ord(b, 4);
    p.Modell = kortStrang(b, 6, kModellKapacitet);
    p.Bredd = ord(b, 38);
    p.Hojd = ord(b, 40);
    p.Pip = byteVid(b, 42);
    for (std::size_t k = 0; k < p.Stopp.size(); ++k) {
        p.Stopp[k].PausVid = ord(b, 44 + 4 * static_cast<qsizetype>(k));
        p.Stopp[k].FortsattVid = ord(b, 46 + 4 * static_cast<qsizetype>(k));
    }
    p.Reserv = byteVid(b, 68);
    return p;
}

QByteArray kodaFilmer(const QList<TFilmpost>& poster) {
    return kodaAlla(poster, kFilmpostStorlek, kodaFilmpost);
}

QList<TFilmpost> avkodaFilmer(QByteArrayView fil) {
    return avkodaAlla<TFilmpost>(fil, kFilmpostStorlek, avkodaFilmpost);
}

// Unlike SparaOvningar, this keeps no backup and reports only whether the save succeeded, not why
// it failed.
bool SparaFilmer(const QList<TFilmpost>& poster, const QString& fil) {
    return sparfil::spara(katalogfil(fil), kodaFilmer(poster)).fel == Sparfel::Inget;
}

// ---- the catalogue ----

TTextKlass::TTextKlass(std::unique_ptr<Slumpkalla> slump)
    : slump_(slump ? std::move(slump) : skapaKlockslump()) {
    // The order matters: LasFilmer looks at ovningar_ to decide whether aktuell_ starts at 0, and
    // ByggModellista reads filmer_.
    LasOvningar(avkodaOvningar(lasFil(QStringLiteral("ovn.rsd"))));
    LasFilmer(avkodaFilmer(lasFil(QStringLiteral("film.rsd"))));
    ByggModellista();
}

TTextKlass::TTextKlass(const QList<TOvningspost>& ovningsfil, const QList<TFilmpost>& filmfil,
                       std::unique_ptr<Slumpkalla> slump)
    : slump_(slump ? std::move(slump) : skapaKlockslump()) {
    LasOvningar(ovningsfil);
    LasFilmer(filmfil);
    ByggModellista();
}

TTextKlass::~TTextKlass() = default;

void TTextKlass::LasOvningar(QList<TOvningspost> fil) {
    // Each record goes after the last one with a smaller or equal number: a stable sort.
    std::stable_sort(fil.begin(), fil.end(),
                     [](const TOvningspost& a, const TOvningspost& b) { return a.Nummer < b.Nummer; });
    ovningar_ = std::move(fil);
    // The shown marks of an earlier run are not carried over.
    for (TOvningspost& p : ovningar_) {
        if (p.Prioritet == 3)
            p.Prioritet = 1;
        else if (p.Prioritet == 4)
            p.Prioritet = 2;
    }
    RaknaKlasser();
}

void TTextKlass::LasFilmer(const QList<TFilmpost>& fil) {
    // The searches return the first match, so with the order reversed, the later of two file
    // records with the same number is the one found.
    filmer_ = QList<TFilmpost>(fil.rbegin(), fil.rend()); // each record read goes in front
    aktuell_.reset();
    if (!ovningar_.isEmpty())
        aktuell_ = 0;
}

void TTextKlass::ByggModellista() {
    modeller_.clear();
    for (const TFilmpost& f : filmer_)
        if (!HarModell(f.Modell))
            LaggTillModell(f.Modell);
}

bool TTextKlass::HarModell(const QString& modell) const {
    return modeller_.contains(modell);
}

void TTextKlass::LaggTillModell(const QString& modell) {
    // Going in before the first greater name keeps the list sorted; when no name is greater,
    // find_if gives the end and the name is appended.
    const auto plats =
        std::find_if(modeller_.begin(), modeller_.end(), [&](const QString& m) { return fore(modell, m); });
    modeller_.insert(plats, modell);
}

// Null when no exercise is current. The pointer leads into ovningar_, so it must not be kept
// across a call that replaces or changes the list.
const TOvningspost* TTextKlass::Aktuell() const {
    return aktuell_ ? &ovningar_[*aktuell_] : nullptr;
}

// The vantar counters hold selected exercises not yet shown, the alla counters the shown ones as
// well. Selected exercises with Prioritet 1, 3 and 2 give vantarPrio_ 1, allaPrio_ 2,
// vantarNormal_ 1 and allaNormal_ 1.
void TTextKlass::RaknaKlasser() {
    vantarPrio_ = vantarNormal_ = allaPrio_ = allaNormal_ = 0;
    for (const TOvningspost& p : ovningar_) {
        if (p.Vald != 1)
            continue;
        if (p.Prioritet == 1)
            ++vantarPrio_;
        if (p.Prioritet == 2)
            ++vantarNormal_;
        if (p.Prioritet == 1 || p.Prioritet == 3)
            ++allaPrio_;
        if (p.Prioritet == 2 || p.Prioritet == 4)
            ++allaNormal_;
    }
}

qsizetype TTextKlass::sokOvningsplats(quint16 nummer) const {
    for (qsizetype i = 0; i < ovningar_.size(); ++i)
        if (ovningar_[i].Nummer == nummer)
            return i;
    return -1;
}

const TOvningspost* TTextKlass::SokOvning(quint16 nummer) const {
    const qsizetype i = sokOvningsplats(nummer);
    return i < 0 ? nullptr : &ovningar_[i];
}

const TFilmpost* TTextKlass::SokFilm(quint16 nummer) const {
    for (const TFilmpost& f : filmer_)
        if (f.Nummer == nummer)
            return &f;
    return nullptr;
}

// An unknown number gives a default record; SokOvning tells the two cases apart by returning null.
TOvningspost TTextKlass::HamtaOvning(quint16 nummer) const {
    const TOvningspost* p = SokOvning(nummer);
    return p ? *p : TOvningspost{};
}

TFilmpost TTextKlass::HamtaFilm(quint16 nummer) const {
    const TFilmpost* f = SokFilm(nummer);
    return f ? *f : TFilmpost{};
}

// An unknown number is ignored. The counters are not updated here; ValjOvning and ValjNastaFilm
// recount before they use them.
void TTextKlass::SattVald(quint16 nummer, quint8 vald) {
    const qsizetype i = sokOvningsplats(nummer);
    if (i >= 0)
        ovningar_[i].Vald = vald;
}

void TTextKlass::SattPrioritet(quint16 nummer, quint16 prioritet) {
    const qsizetype i = sokOvningsplats(nummer);
    if (i >= 0)
        ovningar_[i].Prioritet = prioritet;
}

// plats is an index into the sorted list, not an exercise number; one outside the list is ignored.
void TTextKlass::SattPrioritetVid(qsizetype plats, quint16 prioritet) {
    if (plats >= 0 && plats < ovningar_.size())
        ovningar_[plats].Prioritet = prioritet;
}

Sparfel TTextKlass::SparaOvningar() {
    const QString fil = katalogfil(QStringLiteral("ovn.rsd"));
    // Both paths are fixed before anything is written, and the copy is made before the save
    // replaces the content it is taken from.
    const QString kopia = katalogfil(QStringLiteral("ovn.bak"));
    sparfil::rensa(fil);
    sparfil::rensa(kopia);
    // The backup is the file as it was; without one the save still goes on.
    {
        QFile gammal(fil);
        if (gammal.open(QIODevice::ReadOnly))
            sparfil::spara(kopia, gammal.readAll());
    }
    // Prioritet is written as it stands, shown marks included; LasOvningar turns 3 and 4 back at
    // the next load.
    const Sparfel fel = sparfil::spara(fil, kodaOvningar(ovningar_)).fel;
    if (!ovningar_.isEmpty())
        RaknaKlasser();
    return fel;
}

// A draw among nothing gives 0 without using up a number from the source.
quint32 TTextKlass::dra(quint32 n) {
    return n == 0 ? 0 : slump_->dra(n);
}

// The class that ValjOvning takes for a request: the other one when the requested class has no
// selected exercise. Needs the counters of a fresh RaknaKlasser.
bool TTextKlass::klassensVal(bool prio) const {
    // With both classes empty the result would be true, whatever was asked. Both callers return
    // before that can happen.
    if (prio && allaPrio_ == 0)
        prio = false;
    if (!prio && allaNormal_ == 0)
        prio = true;
    return prio;
}

const TFilmpost* TTextKlass::filmFor(quint16 ovning, const QString& modell) const {
    for (const TFilmpost& f : filmer_)
        if (f.Ovning == ovning && f.Modell == modell)
            return &f;
    return nullptr;
}

// Whether a selected exercise of the class has a film of the model setting (any film under
// "Slumpmässig", whose model is drawn among the chosen exercise's own films).
bool TTextKlass::harKandidat(bool prio, const QString& modellnamn) const {
    const quint16 vantar = prio ? 1 : 2;
    const quint16 visad = prio ? 3 : 4;
    const bool slump = modellnamn == kSlumpmassig;
    for (const TOvningspost& p : ovningar_) {
        // Shown exercises count too, because ValjOvning lets them wait again once the class has
        // run out.
        if (p.Vald != 1 || (p.Prioritet != vantar && p.Prioritet != visad))
            continue;
        for (const TFilmpost& f : filmer_)
            if (f.Ovning == p.Nummer && (slump || f.Modell == modellnamn))
                return true;
    }
    return false;
}

// A pass either picks an exercise or resets the classes that have run out. klassensVal settles on
// a class with a selected exercise, so after a reset the next pass finds one waiting there.
bool TTextKlass::ValjOvning(bool prio) {
    for (;;) {
        RaknaKlasser();
        if (allaPrio_ == 0 && allaNormal_ == 0)
            return false; // nothing to choose: no selected exercise with a Prioritet of 1..4
        if (vantarPrio_ > 0 || vantarNormal_ > 0) {
            prio = klassensVal(prio);
            const quint16 tillstand = prio ? 1 : 2;
            // Only the other class may have exercises waiting. Then r is 0, the loop below finds
            // no match, and control goes on to the reset.
            const quint32 r = dra(prio ? vantarPrio_ : vantarNormal_);
            quint32 raknat = 0;
            for (qsizetype i = 0; i < ovningar_.size(); ++i) {
                TOvningspost& p = ovningar_[i];
                if (p.Vald != 1 || p.Prioritet != tillstand)
                    continue;
                // With waiting exercises at places 0, 2 and 5, r = 1 picks place 2: raknat is 0 at
                // the first and 1 at the second.
                if (raknat++ == r) {
                    aktuell_ = i;
                    p.Prioritet = static_cast<quint16>(tillstand + 2);
                    RaknaKlasser();
                    return true;
                }
            }
        }
        // The wanted class has run out: its shown exercises, selected or not, wait again.
        RaknaKlasser();
        // The counters are not refreshed inside this loop, so the whole class is reset and not
        // just its first shown exercise.
        for (TOvningspost& p : ovningar_) {
            if (vantarPrio_ == 0 && p.Prioritet == 3)
                p.Prioritet = 1;
            if (vantarNormal_ == 0 && p.Prioritet == 4)
                p.Prioritet = 2;
        }
    }
}

// The draw is among films, not models: a model with two of the current exercise's three films
// comes up two times in three. Without a current exercise, or when it has no films, modell keeps
// its value.
void TTextKlass::SlumpaModell(QString& modell) {
    const TOvningspost* aktuell = Aktuell();
    if (!aktuell)
        return;
    quint32 n = 0;
    for (const TFilmpost& f : filmer_)
        if (f.Ovning == aktuell->Nummer)
            ++n;
    if (n == 0)
        return;
    const quint32 r = dra(n);
    quint32 raknat = 0;
    for (const TFilmpost& f : filmer_) {
        if (f.Ovning != aktuell->Nummer)
            continue;
        if (raknat++ == r) {
            modell = f.Modell;
            return;
        }
    }
}

quint16 TTextKlass::ValjNastaFilm(const QString& modellnamn) {
    // dra(100) gives 0..99, of which 0..73 pass the test.
    bool prio = dra(100) + 1 < 75; // 74 in 100
    QString modell = modellnamn;

    // The choice below cycles through one class until an exercise with a film of the model comes up;
    // it would never end in a class without one, so such a class gives way to the other, and with
    // neither there is no film.
    RaknaKlasser();
    if (allaPrio_ == 0 && allaNormal_ == 0)
        return kIngenFilm;
    prio = klassensVal(prio);
    if (!harKandidat(prio, modell)) {
        if (!harKandidat(!prio, modell))
            return kIngenFilm;
        prio = !prio;
    }

    // An exercise passed over for lack of a matching film is still marked shown. That makes the
    // loop end: the class's exercises are used up without repeats, so one with a film comes up by
    // the next full round at the latest.
    for (;;) {
        if (!ValjOvning(prio))
            return kIngenFilm;
        // An exercise without films leaves modell at kSlumpmassig, so the next turn draws again.
        // One with films gives a model that filmFor then finds.
        if (modell == kSlumpmassig)
            SlumpaModell(modell);
        if (const TFilmpost* f = filmFor(Aktuell()->Nummer, modell))
            return f->Nummer;
    }
}

quint16 TTextKlass::HittaFilm(quint16 ovning, const QString& modellnamn) {
    QString modell = modellnamn;
    if (modell == kSlumpmassig)
        SlumpaModell(modell);
    const TFilmpost* f = filmFor(ovning, modell);
    if (!f) {
        // A failed search also clears the current exercise, so Aktuell gives null afterwards.
        aktuell_.reset();
        return kIngenFilm;
    }
    // The film may name an exercise that is not in the list; its number is still returned, but no
    // exercise is current. No exercise is marked shown on this path.
    const qsizetype i = sokOvningsplats(ovning);
    aktuell_ = i < 0 ? std::nullopt : std::optional<qsizetype>(i);
    return f->Nummer;
}
