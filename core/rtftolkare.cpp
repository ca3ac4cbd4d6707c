/*
 * Turns RTF bytes into paragraphs of equally formatted text runs, and reads on through broken
 * input while collecting notes on what was wrong. kor walks the bytes once and sends control
 * words, symbols and plain characters to their handlers, which act on the top of a stack of group
 * states. Opening a group copies that state and closing it restores the old one, so formatting and
 * destination end with their group. Fonts and colours are gathered into tables on the way and
 * looked up as each character is added, so a table must come before the text that uses it.
 */
#include "core/rtftolkare.h"

#include "core/teckenkod.h"

#include <QMap>
#include <algorithm>
#include <climits>
#include <string_view>
#include <unordered_map>

namespace rtf {
namespace {

// What the bytes of the current group are for.
enum class Mal { Text, Hoppa, Typsnitt, Farger };

struct Tillstand {
    bool fet = false;
    bool kursiv = false;
    bool understruken = false;
    int halvpunkter = 0;
    int typsnitt = -1; // font-table number; -1: the default font (\deff)
    int farg = 0;      // colour-table index; 0: automatic
    int ucAntal = 1;   // fallback characters after \uN
    Justering justering = Justering::Vanster;
    Mal mal = Mal::Text;
};

struct Typsnittspost {
    QString namn;
    Familj familj = Familj::Okand;
};

// What a control word does, with several spellings sharing one action: \sect, \page and \row end a
// paragraph like \par, and \cell is a tab, so a table row comes out as one paragraph with tabs
// between its cells.
enum class Ord {
    // destinations
    Typsnittstabell,
    Fargtabell,
    Hoppa,
    // breaks and special characters
    Stycke,
    Rad,
    Tabb,
    Tecken,
    // character formatting
    Fet,
    Kursiv,
    Understruken,
    InteUnderstruken,
    Vanlig,
    Storlek,
    Farg,
    Typsnitt,
    Standardtypsnitt,
    // paragraph formatting
    NyttStycke,
    Vanster,
    Centrerad,
    Hoger,
    Marginaler,
    // Unicode
    Unicode,
    UnicodeAntal,
    // font and colour tables
    Rod,
    Gron,
    Bla,
    FamiljSerif,
    FamiljSans,
    FamiljFast,
    FamiljSkript,
    FamiljDekor,
    FamiljOkand,
};

struct Ordpost {
    Ord ord;
    char16_t tecken = 0;
};

// Built at the first call and kept. The keys view string literals, which live as long as the
// program. Lookup is case-sensitive, so \Par is read as a whole word but matches nothing and is
// ignored.
const std::unordered_map<std::string_view, Ordpost>& ordlista() {
    static const std::unordered_map<std::string_view, Ordpost> lista = {
        {"fonttbl", {Ord::Typsnittstabell}},
        {"colortbl", {Ord::Fargtabell}},
        // Destinations that carry nothing to show.
        {"pict", {Ord::Hoppa}},
        {"info", {Ord::Hoppa}},
        {"stylesheet", {Ord::Hoppa}},
        {"header", {Ord::Hoppa}},
        {"headerl", {Ord::Hoppa}},
        {"headerr", {Ord::Hoppa}},
        {"headerf", {Ord::Hoppa}},
        {"footer", {Ord::Hoppa}},
        {"footerl", {Ord::Hoppa}},
        {"footerr", {Ord::Hoppa}},
        {"footerf", {Ord::Hoppa}},
        {"footnote", {Ord::Hoppa}},
        {"fldinst", {Ord::Hoppa}},
        {"object", {Ord::Hoppa}},
        {"nonshppict", {Ord::Hoppa}},
        {"listtable", {Ord::Hoppa}},
        {"listoverridetable", {Ord::Hoppa}},
        {"revtbl", {Ord::Hoppa}},
        {"filetbl", {Ord::Hoppa}},
        {"rsidtbl", {Ord::Hoppa}},
        {"xmlnstbl", {Ord::Hoppa}},
        {"themedata", {Ord::Hoppa}},
        {"colorschememapping", {Ord::Hoppa}},
        {"latentstyles", {Ord::Hoppa}},
        {"datastore", {Ord::Hoppa}},
        {"generator", {Ord::Hoppa}},
        {"pgdsctbl", {Ord::Hoppa}},
        {"xe", {Ord::Hoppa}},
        {"tc", {Ord::Hoppa}},
        {"txe", {Ord::Hoppa}},
        {"bkmkstart", {Ord::Hoppa}},
        {"bkmkend", {Ord::Hoppa}},
        {"annotation", {Ord::Hoppa}},
        {"atnid", {Ord::Hoppa}},
        {"atnauthor", {Ord::Hoppa}},
        {"template", {Ord::Hoppa}},
        {"par", {Ord::Stycke}},
        {"sect", {Ord::Stycke}},
        {"page", {Ord::Stycke}},
        {"row", {Ord::Stycke}},
        {"line", {Ord::Rad}},
        {"tab", {Ord::Tabb}},
        {"cell", {Ord::Tabb}},
        {"emdash", {Ord::Tecken, u'\u2014'}},
        {"endash", {Ord::Tecken, u'\u2013'}},
        {"emspace", {Ord::Tecken, u'\u2003'}},
        {"enspace", {Ord::Tecken, u'\u2002'}},
        {"qmspace", {Ord::Tecken, u'\u2005'}},
        {"bullet", {Ord::Tecken, u'\u2022'}},
        {"lquote", {Ord::Tecken, u'\u2018'}},
        {"rquote", {Ord::Tecken, u'\u2019'}},
        {"ldblquote", {Ord::Tecken, u'\u201C'}},
        {"rdblquote", {Ord::Tecken, u'\u201D'}},
        {"b", {Ord::Fet}},
        {"i", {Ord::Kursiv}},
        {"ul", {Ord::Understruken}},
        {"uld", {Ord::Understruken}},
        {"uldb", {Ord::Understruken}},
        {"uldash", {Ord::Understruken}},
        {"ulth", {Ord::Understruken}},
        {"ulw", {Ord::Understruken}},
        {"ulwave", {Ord::Understruken}},
        {"ulnone", {Ord::InteUnderstruken}},
        {"plain", {Ord::Vanlig}},
        {"fs", {Ord::Storlek}},
        {"cf", {Ord::Farg}},
        {"f", {Ord::Typsnitt}},
        {"deff", {Ord::Standardtypsnitt}},
        {"pard", {Ord::NyttStycke}},
        {"ql", {Ord::Vanster}},
        {"qc", {Ord::Centrerad}},
        {"qr", {Ord::Hoger}},
        {"qj", {Ord::Marginaler}},
        {"u", {Ord::Unicode}},
        {"uc", {Ord::UnicodeAntal}},
        {"red", {Ord::Rod}},
        {"green", {Ord::Gron}},
        {"blue", {Ord::Bla}},
        {"froman", {Ord::FamiljSerif}},
        {"fswiss", {Ord::FamiljSans}},
        {"fmodern", {Ord::FamiljFast}},
        {"fscript", {Ord::FamiljSkript}},
        {"fdecor", {Ord::FamiljDekor}},
        {"fnil", {Ord::FamiljOkand}},
        {"ftech", {Ord::FamiljOkand}},
        {"fbidi", {Ord::FamiljOkand}},
    };
    return lista;
}

constexpr int kMaxOrdlangd = 32;
constexpr int kMaxHalvpunkter = 800; // 400 points: larger sizes only come from broken files

bool arBokstav(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool arSiffra(char c) {
    return c >= '0' && c <= '9';
}

int hexvarde(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Lone surrogates (a \uN pair cut apart) become U+FFFD, so the text is valid UTF-16.
void lagaSurrogat(QString& s) {
    // A valid pair is stepped over whole. Each run is mended by itself, so a pair whose halves
    // landed in two runs becomes two U+FFFD.
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c.isHighSurrogate()) {
            if (i + 1 < s.size() && s.at(i + 1).isLowSurrogate())
                ++i;
            else
                s[i] = QChar::ReplacementCharacter;
        } else if (c.isLowSurrogate()) {
            s[i] = QChar::ReplacementCharacter;
        }
    }
}

// One parser reads one document: kor moves the result out, so it can run once. It points into the
// bytes without copying them, so they must outlive it.
class Tolkare {
public:
    explicit Tolkare(const QByteArray& data)
        : p_(data.constData())
        , slut_(data.constData() + data.size()) {
        stack_.push_back(Tillstand{});
    }

    Dokument kor();

private:
    Tillstand& st() { return stack_.back(); }
    qsizetype position() const { return p_ - start_; }
    // The position noted is where reading stands, so a stray '}' at byte 0 is noted as byte 1.
    // Kinds are told apart by the start of the text, so vad must hold no varying part, or each
    // variant would add a note of its own.
    void anmark(const QString& vad) {
        // One note per kind is enough to say what is wrong; the list stays small on any input.
        for (const QString& a : ut_.anmarkningar)
            if (a.startsWith(vad))
                return;
        ut_.anmarkningar.append(QStringLiteral("%1 (vid byte %2)").arg(vad).arg(position()));
    }

    void oppnaGrupp();
    bool stangGrupp(); // false when the outermost group has closed
    void kontrollord(std::string_view namn, bool harParameter, int parameter);
    void kontrollsymbol(char c);
    void tecken(char16_t c);
    void textTecken(char16_t c);
    void avslutaStycke();
    void avslutaTypsnittspost();
    Teckenformat aktuelltFormat() const;

    const char* p_;
    const char* slut_;
    // Initialized from p_, so it must be declared after it.
    const char* start_ = p_;
    std::vector<Tillstand> stack_; // [0] is the state outside every group
    int overdjup_ = 0;             // groups opened beyond kMaxDjup, skipped whole
    // Counts units, not bytes: a plain byte, a \'hh, a control word or a symbol is one each. A
    // brace sets it to 0, so a short fallback cannot eat text beyond its group.
    int hoppaTecken_ = 0;          // fallback characters still to skip after \uN

    QMap<int, Typsnittspost> typsnitt_;
    int standardtypsnitt_ = -1;
    int postNummer_ = -1;
    Typsnittspost post_;

    QList<std::optional<Farg>> farger_;
    Farg fargpost_;
    // Set by any component, so that black given as \red0\green0\blue0 is still a colour and not an
    // empty entry.
    bool fargpostSatt_ = false;

    Stycke stycke_;
    Dokument ut_;
};

Dokument Tolkare::kor() {
    while (p_ < slut_) {
        const char c = *p_;
        if (c == '{') {
            ++p_;
            hoppaTecken_ = 0;
            oppnaGrupp();
            continue;
        }
        if (c == '}') {
            ++p_;
            hoppaTecken_ = 0;
            if (!stangGrupp())
                break;
            continue;
        }
        if (c == '\\') {
            ++p_;
            if (p_ >= slut_) {
                anmark(QStringLiteral("avbrutet kontrollord"));
                break;
            }
            if (arBokstav(*p_)) {
                const char* namnstart = p_;
                while (p_ < slut_ && arBokstav(*p_))
                    ++p_;
                // The length is capped at 33, past the longest name in the list, so an overlong
                // word matches nothing; p_ has still moved beyond all of it.
                const auto langd = std::min<qsizetype>(p_ - namnstart, kMaxOrdlangd + 1);
                const std::string_view namn(namnstart, static_cast<std::size_t>(langd));
                bool harParameter = false;
                qint64 varde = 0;
                bool negativ = false;
                // A '-' is a sign only before a digit; in "\b-x" it stays for the next round and
                // is text.
                if (p_ < slut_ && *p_ == '-' && p_ + 1 < slut_ && arSiffra(p_[1])) {
                    negativ = true;
                    ++p_;
                }
                while (p_ < slut_ && arSiffra(*p_)) {
                    harParameter = true;
                    // Saturates: a number far beyond 32 bits stays large, never wraps.
                    varde = std::min<qint64>(varde * 10 + (*p_ - '0'), 0xFFFFFFFFLL);
                    ++p_;
                }
                if (p_ < slut_ && *p_ == ' ')
                    ++p_;
                if (negativ)
                    varde = -varde;
                // Both limits together: \fs99999999999 gives 4294967295 above, then 2147483647
                // here, and the font size is later held to 800.
                const int parameter = static_cast<int>(std::clamp<qint64>(varde, INT_MIN, INT_MAX));
                if (hoppaTecken_ > 0) {
                    --hoppaTecken_;
                    continue;
                }
                kontrollord(namn, harParameter, parameter);
            } else {
                const char symbol = *p_++;
                if (symbol == '\'') {
                    int h1 = p_ < slut_ ? hexvarde(*p_) : -1;
                    int h2 = h1 >= 0 && p_ + 1 < slut_ ? hexvarde(p_[1]) : -1;
                    // With one good digit, as in \'9z, the 9 is dropped and z is read as text;
                    // without a good digit, reading goes on right after the quote.
                    if (h1 < 0 || h2 < 0) {
                        anmark(QStringLiteral("ofullständigt \\'hh"));
                        if (h1 >= 0)
                            ++p_;
                        continue;
                    }
                    p_ += 2;
                    if (hoppaTecken_ > 0) {
                        --hoppaTecken_;
                        continue;
                    }
                    // Both digits make one byte: \'e5 gives 14 * 16 + 5 = 229, converted like a
                    // plain byte of that value.
                    tecken(teckenkod::tecken(static_cast<unsigned char>(h1 * 16 + h2)));
                    continue;
                }
                if (hoppaTecken_ > 0 && symbol != '\r' && symbol != '\n') {
                    --hoppaTecken_;
                    continue;
                }
                kontrollsymbol(symbol);
            }
            continue;
        }
        ++p_;
        if (c == '\r' || c == '\n' || c == '\0')
            continue;
        if (hoppaTecken_ > 0) {
            --hoppaTecken_;
            continue;
        }
        tecken(teckenkod::tecken(static_cast<unsigned char>(c)));
    }

    if (overdjup_ > 0 || stack_.size() > 1)
        anmark(QStringLiteral("grupp som aldrig stängs"));
    if (st().mal == Mal::Typsnitt)
        avslutaTypsnittspost();
    // The last paragraph has no \par: it keeps the alignment in force at its text.
    ut_.stycken.append(std::move(stycke_));
    for (Stycke& s : ut_.stycken)
        for (Textbit& b : s.bitar)
            lagaSurrogat(b.text);
    return std::move(ut_);
}

void Tolkare::oppnaGrupp() {
    // Entry [0] is outside every group, so exactly kMaxDjup nested groups fit. Deeper ones are
    // only counted, which keeps the stack bounded while stangGrupp still pairs each '}' with its
    // '{'.
    if (overdjup_ > 0 || static_cast<int>(stack_.size()) > kMaxDjup) {
        if (overdjup_ == 0)
            anmark(QStringLiteral("för djupt nästlade grupper"));
        ++overdjup_;
        return;
    }
    stack_.push_back(st());
}

bool Tolkare::stangGrupp() {
    if (overdjup_ > 0) {
        --overdjup_;
        return true;
    }
    // Reached only by a '}' before the first '{', since closing the outermost group stops kor;
    // reading goes on.
    if (stack_.size() <= 1) {
        anmark(QStringLiteral("överflödig '}'"));
        return true;
    }
    const Mal mal = st().mal;
    stack_.pop_back();
    if (mal == Mal::Typsnitt && st().mal != Mal::Typsnitt)
        avslutaTypsnittspost();
    // The name test lets an inner group that closes before the name, as in \f0{\fnil}Arial;, keep
    // the number for the name to come.
    if (mal == Mal::Typsnitt && st().mal == Mal::Typsnitt && !post_.namn.isEmpty())
        avslutaTypsnittspost(); // an entry in its own group may leave out the ';'
    // The document ends with its outermost group; what follows is not part of it (trailing blanks
    // are common, anything else is noted).
    if (stack_.size() == 1) {
        if (std::any_of(p_, slut_,
                        [](char c) { return c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\0'; }))
            anmark(QStringLiteral("text efter dokumentets slut"));
        return false;
    }
    return true;
}

void Tolkare::kontrollsymbol(char c) {
    if (overdjup_ > 0)
        return;
    switch (c) {
    case '\\':
    case '{':
    case '}':
        // Sent through tecken and not textTecken, so an escaped character also reaches a font
        // name.
        tecken(static_cast<char16_t>(c));
        break;
    case '~':
        tecken(u'\u00A0');
        break;
    case '-':
        tecken(u'\u00AD');
        break;
    case '_':
        tecken(u'\u2011');
        break;
    case '*':
        // {\*\dest ...}: a destination that a reader may ignore; we show none of them.
        st().mal = Mal::Hoppa;
        break;
    case '\r':
    case '\n':
        if (st().mal == Mal::Text)
            avslutaStycke();
        break;
    default: // \| \: and unknown symbols carry nothing to show
        break;
    }
}

// Works in stages: words that open a destination apply first, then the rest is read as font-table,
// colour-table or text words by the group's destination. Thus \f starts an entry in the font table
// but selects a font in text.
void Tolkare::kontrollord(std::string_view namn, bool harParameter, int parameter) {
    Tillstand& s = st();
    if (overdjup_ > 0 || s.mal == Mal::Hoppa)
        return;
    const auto& lista = ordlista();
    const auto it = lista.find(namn);
    if (it == lista.end())
        return;
    // \b and \b1 switch on, \b0 switches off.
    const bool pa = !harParameter || parameter != 0;
    switch (it->second.ord) {
    case Ord::Typsnittstabell:
        s.mal = Mal::Typsnitt;
        postNummer_ = -1;
        post_ = {};
        return;
    case Ord::Fargtabell:
        s.mal = Mal::Farger;
        // A later colour table replaces the earlier one whole, while the font map keeps what it
        // has.
        farger_.clear();
        fargpost_ = {};
        fargpostSatt_ = false;
        return;
    case Ord::Hoppa:
        s.mal = Mal::Hoppa;
        return;
    default:
        break;
    }

    if (s.mal == Mal::Typsnitt) {
        switch (it->second.ord) {
        case Ord::Typsnitt:
            if (!post_.namn.isEmpty())
                avslutaTypsnittspost();
            postNummer_ = parameter;
            break;
        case Ord::FamiljSerif:
            post_.familj = Familj::Serif;
            break;
        case Ord::FamiljSans:
            post_.familj = Familj::Sans;
            break;
        case Ord::FamiljFast:
            post_.familj = Familj::Fast;
            break;
        case Ord::FamiljSkript:
            post_.familj = Familj::Skript;
            break;
        case Ord::FamiljDekor:
            post_.familj = Familj::Dekor;
            break;
        case Ord::FamiljOkand:
            post_.familj = Familj::Okand;
            break;
        case Ord::Unicode:
            tecken(static_cast<char16_t>(parameter));
            hoppaTecken_ = s.ucAntal;
            break;
        case Ord::UnicodeAntal:
            s.ucAntal = std::clamp(parameter, 0, 255);
            break;
        default:
            break;
        }
        return;
    }

    if (s.mal == Mal::Farger) {
        // Held to a byte before the cast, which would wrap: \red300 gives 255 and not 44.
        const auto komponent = static_cast<quint8>(std::clamp(parameter, 0, 255));
        switch (it->second.ord) {
        case Ord::Rod:
            fargpost_.r = komponent;
            fargpostSatt_ = true;
            break;
        case Ord::Gron:
            fargpost_.g = komponent;
            fargpostSatt_ = true;
            break;
        case Ord::Bla:
            fargpost_.b = komponent;
            fargpostSatt_ = true;
            break;
        default:
            break;
        }
        return;
    }

    switch (it->second.ord) {
    case Ord::Stycke:
        avslutaStycke();
        break;
    case Ord::Rad:
        textTecken(QChar::LineSeparator);
        break;
    case Ord::Tabb:
        textTecken(u'\t');
        break;
    case Ord::Tecken:
        textTecken(it->second.tecken);
        break;
    case Ord::Fet:
        s.fet = pa;
        break;
    case Ord::Kursiv:
        s.kursiv = pa;
        break;
    case Ord::Understruken:
        s.understruken = pa;
        break;
    case Ord::InteUnderstruken:
        s.understruken = false;
        break;
    case Ord::Vanlig:
        s.fet = s.kursiv = s.understruken = false;
        s.halvpunkter = 0;
        s.typsnitt = -1;
        s.farg = 0;
        break;
    case Ord::Storlek:
        // In half points, so \fs24 is 12 points. A missing, zero or negative size gives 0, as
        // after \plain.
        s.halvpunkter = harParameter && parameter > 0 ? std::min(parameter, kMaxHalvpunkter) : 0;
        break;
    case Ord::Farg:
        s.farg = harParameter ? parameter : 0;
        break;
    case Ord::Typsnitt:
        s.typsnitt = harParameter ? parameter : -1;
        break;
    case Ord::Standardtypsnitt:
        standardtypsnitt_ = harParameter ? parameter : -1;
        break;
    case Ord::NyttStycke:
        s.justering = Justering::Vanster;
        break;
    case Ord::Vanster:
        s.justering = Justering::Vanster;
        break;
    case Ord::Centrerad:
        s.justering = Justering::Centrerad;
        break;
    case Ord::Hoger:
        s.justering = Justering::Hoger;
        break;
    case Ord::Marginaler:
        s.justering = Justering::Marginaler;
        break;
    case Ord::Unicode:
        // The parameter is a signed 16-bit number: negative values stand for U+8000..U+FFFF.
        textTecken(static_cast<char16_t>(static_cast<quint16>(parameter)));
        hoppaTecken_ = s.ucAntal;
        break;
    case Ord::UnicodeAntal:
        s.ucAntal = std::clamp(parameter, 0, 255);
        break;
    default:
        break;
    }
}

void Tolkare::tecken(char16_t c) {
    if (overdjup_ > 0)
        return;
    switch (st().mal) {
    case Mal::Text:
        textTecken(c);
        break;
    case Mal::Hoppa:
        break;
    case Mal::Typsnitt:
        if (c == u';')
            avslutaTypsnittspost();
        else
            post_.namn.append(QChar(c));
        break;
    case Mal::Farger:
        // An empty first entry keeps the indexes right: ";\red255\green0\blue0;" gives no value at
        // 0 and red at 1, so \cf1 is red.
        if (c == u';') {
            farger_.append(fargpostSatt_ ? std::optional<Farg>(fargpost_) : std::nullopt);
            fargpost_ = {};
            fargpostSatt_ = false;
        }
        break;
    }
}

void Tolkare::textTecken(char16_t c) {
    if (st().mal != Mal::Text)
        return;
    // Control characters (from \'hh or \uN) are not text; U+2029 ends a paragraph as \par does; the
    // characters that a text document keeps for its own structure become U+FFFD.
    if (c < 0x20 && c != u'\t')
        return;
    if (c == 0x2029) {
        avslutaStycke();
        return;
    }
    if (c == 0xFDD0 || c == 0xFDD1 || c == 0xFFFC)
        c = QChar::ReplacementCharacter;
    const Teckenformat f = aktuelltFormat();
    // A run grows while the format is equal, so \b0\b with nothing between them does not split a
    // bold run.
    if (stycke_.bitar.isEmpty() || !(stycke_.bitar.back().format == f))
        stycke_.bitar.append(Textbit{QString(), f});
    stycke_.bitar.back().text.append(QChar(c));
    // Stored with each character because the group may close before the paragraph ends: in
    // {\rtf1{\qc A}} the state is back to left when kor appends the paragraph.
    stycke_.justering = st().justering;
}

void Tolkare::avslutaStycke() {
    // The alignment at \par decides, over the one set by the characters; this also covers a
    // paragraph without text.
    stycke_.justering = st().justering;
    ut_.stycken.append(std::move(stycke_));
    stycke_ = Stycke{};
}

void Tolkare::avslutaTypsnittspost() {
    const QString namn = post_.namn.trimmed();
    // An entry without a number or with a blank name is dropped, and for a repeated number the
    // first entry stays.
    if (postNummer_ >= 0 && !namn.isEmpty() && !typsnitt_.contains(postNummer_))
        typsnitt_.insert(postNummer_, Typsnittspost{namn, post_.familj});
    post_ = {};
    postNummer_ = -1;
}

Teckenformat Tolkare::aktuelltFormat() const {
    const Tillstand& s = stack_.back();
    Teckenformat f;
    f.fet = s.fet;
    f.kursiv = s.kursiv;
    f.understruken = s.understruken;
    f.halvpunkter = s.halvpunkter;
    // A \f number missing from the table does not fall back to \deff: the name and family stay as
    // Teckenformat has them.
    const int nummer = s.typsnitt >= 0 ? s.typsnitt : standardtypsnitt_;
    if (const auto it = typsnitt_.constFind(nummer); it != typsnitt_.constEnd()) {
        f.typsnitt = it->namn;
        f.familj = it->familj;
    }
    // Index 0, negative ones and ones past the table leave f.farg untouched; a valid index may
    // still bring an entry without a colour.
    if (s.farg > 0 && s.farg < farger_.size())
        f.farg = farger_.at(s.farg);
    return f;
}

} // namespace

QString Stycke::text() const {
    QString t;
    for (const Textbit& b : bitar)
        t += b.text;
    return t;
}

// The separator stands between paragraphs, so {\rtf1 a\par b\par} gives "a\nb\n": what follows the
// last \par is an empty paragraph.
QString Dokument::text() const {
    QStringList delar;
    for (const Stycke& s : stycken)
        delar.append(s.text());
    return delar.join(QLatin1Char('\n'));
}

// Exact from the first byte: a blank or a byte order mark before the brace makes it false.
bool arRtf(const QByteArray& data) {
    return data.startsWith("{\\rtf");
}

// Does not ask arRtf first: plain text without braces or backslashes comes back as one paragraph,
// its line breaks dropped.
Dokument tolka(const QByteArray& data) {
    return Tolkare(data).kor();
}

} // namespace rtf
