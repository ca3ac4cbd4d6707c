/*
 * Keeps settings as text values under group headings in an INI file that people may also edit by
 * hand. Reads and writes first compare a stamp of the file with the one from the last load, parse
 * it again if it has changed, and lay the pending values over the result. The parsed rows point
 * either into the bytes read or at lines made here, so a save puts the whole file together from
 * them and untouched lines keep their own bytes. Saves inside a round wait until the outermost
 * round ends, and a file that cannot be read or written raises Rastfel.
 */
#include "platform/installningslager_ini.h"

#include "platform/rastfel.h"
#include "platform/teckenkod.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <algorithm>
#include <string_view>

#ifdef Q_OS_LINUX
#include <sys/stat.h>
#endif

namespace {

const QByteArray kBom("\xEF\xBB\xBF");

QString lasfel(const QString& fil, const QString& namn, const QString& orsak) {
    return QStringLiteral("Inställningsfilen %1 kunde inte läsas (värdet \"%2\"): %3").arg(fil, namn, orsak);
}

QString skrivfel(const QString& fil, const QString& namn, const QString& orsak) {
    return QStringLiteral("Värdet \"%1\" kunde inte sparas i %2: %3").arg(namn, fil, orsak);
}

// UTF-8 where the bytes are UTF-8, else Windows-1252 (what an old editor writes).
QString avkoda(QByteArrayView b) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoding happens in this conversion to QString, so hasError has an answer only after it.
    // Stateless makes a sequence cut off at the end count as an error instead of being held for a
    // next call.
    QString s = utf8(b);
    if (utf8.hasError())
        return teckenkod::franCp1252(b.data(), b.size());
    return s;
}

bool arAscii(QByteArrayView b) {
    return std::all_of(b.begin(), b.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool sammaNamn(QByteArrayView b, const QString& namn) {
    // Plain ASCII names are compared in place, without decoding each line's name into a new
    // string.
    if (arAscii(b))
        return namn.compare(QLatin1StringView(b.data(), b.size()), Qt::CaseInsensitive) == 0;
    return namn.compare(avkoda(b), Qt::CaseInsensitive) == 0;
}

int hexvarde(char c) {
    // Both halves are 16 long, so the remainder gives the value for either case: 'B' is found at
    // 27, and 27 % 16 = 11.
    static constexpr std::string_view kSiffror = "0123456789abcdef0123456789ABCDEF";
    const auto i = kSiffror.find(c);
    return i == std::string_view::npos ? -1 : static_cast<int>(i % 16);
}

bool arHex(char16_t c) {
    // The range check comes before the narrowing: U+0130 cut to one byte would be 0x30 and pass
    // for the digit '0'.
    return c < 0x80 && hexvarde(static_cast<char>(c)) >= 0;
}

// Returns 0 for a letter that is no simple escape, which is why "\0" is left to the octal branch
// of tolkaVarde.
char escapekod(char c) {
    switch (c) {
    case 'a':
        return '\a';
    case 'b':
        return '\b';
    case 'f':
        return '\f';
    case 'n':
        return '\n';
    case 'r':
        return '\r';
    case 't':
        return '\t';
    case 'v':
        return '\v';
    case '"':
    case '?':
    case '\'':
    case '\\':
        return c;
    default:
        return 0;
    }
}

} // namespace

Inilager::Inilager(QString fil)
    : fil_(std::move(fil)) {}

// Turns the bytes after '=' into text, undoing what kodaVarde writes but keeping hand-typed text
// that does not follow the syntax. Quotes are dropped and protect ',' and ';' between them: "a;b"
// in quotes gives a;b. The same text without quotes is returned whole and undecoded, even if
// escapes before the separator had already been handled.
QString Inilager::tolkaVarde(QByteArrayView varde) {
    const QByteArrayView v = varde.trimmed();
    // A single "@" starts a typed value to the INI syntax (@Variant(…), @ByteArray(…)); a person
    // meant the text. "@@" is how a text that starts with "@" was written.
    if (v.startsWith('@') && !v.startsWith("@@"))
        return avkoda(v);
    QString ut;
    // Runs are decoded whole and not byte by byte, since a character can take several bytes.
    qsizetype lopStart = 0; // start of the run of plain bytes not yet decoded
    const auto tomLop = [&](qsizetype slut) {
        if (slut > lopStart)
            ut += avkoda(v.sliced(lopStart, slut - lopStart));
    };
    bool iCitat = false;
    qsizetype i = 0;
    while (i < v.size()) {
        const char c = v[i];
        if (c == '"') {
            tomLop(i);
            iCitat = !iCitat;
            lopStart = ++i;
        } else if ((c == ',' || c == ';') && !iCitat) {
            // A list or a comment to the INI syntax; a person meant the text.
            return avkoda(v);
        } else if (c == '\\' && i + 1 < v.size()) {
            const char e = v[i + 1];
            char16_t kod = 0;
            qsizetype slut = i + 2;
            if (escapekod(e)) {
                kod = static_cast<unsigned char>(escapekod(e));
            } else if (e == 'x' && slut < v.size() && hexvarde(v[slut]) >= 0) {
                // Takes every hex digit that follows, however many, and keeps the low 16 bits:
                // \x12345 gives U+2345. This greed is what hexEfter in kodaVarde guards against.
                for (; slut < v.size() && hexvarde(v[slut]) >= 0; ++slut)
                    kod = static_cast<char16_t>(kod * 16 + hexvarde(v[slut]));
            } else if (e >= '0' && e <= '7') {
                for (slut = i + 1; slut < v.size() && v[slut] >= '0' && v[slut] <= '7'; ++slut)
                    kod = static_cast<char16_t>(kod * 8 + (v[slut] - '0'));
            } else {
                // Not an escape that was ever written: the backslash is text.
                ++i;
                // lopStart stays where it was, so the backslash goes out with its run: C:\Qt is
                // read as typed.
                continue;
            }
            tomLop(i);
            ut += QChar(kod);
            lopStart = i = slut;
        } else {
            ++i;
        }
    }
    tomLop(v.size());
    if (ut.startsWith(QLatin1String("@@")))
        return ut.mid(1);
    return ut;
}

// Writes text so that tolkaVarde gives it back: control characters, quotes and backslashes become
// escapes, and a leading '@' is doubled.
QByteArray Inilager::kodaVarde(const QString& text) {
    const QString s = text.startsWith(QLatin1Char('@')) ? QLatin1Char('@') + text : text;
    QByteArray ut;
    QString lop;
    bool citat = false;
    bool hexEfter = false; // a hex digit right after a \x escape would be read as part of it
    const auto escape = [&](const QByteArray& e) {
        ut += lop.toUtf8();
        lop.clear();
        ut += e;
    };
    for (const QChar qc : s) {
        const char16_t c = qc.unicode();
        if (c == ';' || c == ',' || c == '=')
            citat = true;
        if (hexEfter && arHex(c)) {
            // hexEfter stays set here, because the next digit would be drawn into this escape too:
            // U+0001 followed by "bc" becomes \x1\x62\x63.
            escape("\\x" + QByteArray::number(c, 16));
            continue;
        }
        hexEfter = false;
        switch (c) {
        case '\0':
            escape("\\0");
            hexEfter = true;
            break;
        case '\a':
            escape("\\a");
            break;
        case '\b':
            escape("\\b");
            break;
        case '\f':
            escape("\\f");
            break;
        case '\n':
            escape("\\n");
            break;
        case '\r':
            escape("\\r");
            break;
        case '\t':
            escape("\\t");
            break;
        case '\v':
            escape("\\v");
            break;
        case '"':
            escape("\\\"");
            break;
        case '\\':
            escape("\\\\");
            break;
        default:
            if (c <= 0x1F) {
                escape("\\x" + QByteArray::number(c, 16));
                hexEfter = true;
            } else {
                lop += qc;
            }
        }
    }
    ut += lop.toUtf8();
    // Outer spaces need the quotes because tolkaVarde trims the value before it reads it.
    if (citat || ut.startsWith(' ') || ut.endsWith(' '))
        ut = '"' + ut + '"';
    return ut;
}

// A cheap fingerprint that tells whether the file has changed without reading it. On Linux the
// inode shows a file replaced by a rename, and the change time shows an edit whose modification
// time was set back. A file that cannot be examined gives the default stamp.
Inilager::Stampel Inilager::stampel(const QString& fil) {
#ifdef Q_OS_LINUX
    struct stat st {};
    if (::stat(QFile::encodeName(fil).constData(), &st) != 0)
        return {};
    const auto ns = [](const timespec& t) { return qint64{t.tv_sec} * 1'000'000'000 + t.tv_nsec; };
    return {true, st.st_dev, st.st_ino, st.st_size, ns(st.st_mtim), ns(st.st_ctim)};
#else
    const QFileInfo fi(fil);
    if (!fi.exists())
        return {};
    return {true,
            0,
            0,
            fi.size(),
            fi.lastModified().toMSecsSinceEpoch(),
            fi.metadataChangeTime().toMSecsSinceEpoch()};
#endif
}

// The view points into data_ or egna_ and must not be kept across a reload, which replaces the one
// and clears the other.
QByteArrayView Inilager::text(const Rad& r) const {
    if (r.egen >= 0)
        return egna_[static_cast<size_t>(r.egen)];
    return QByteArrayView(data_).sliced(r.borjan, r.langd);
}

// Only for rows of the kind Post, where lika is the byte position of '=' within the row: " Paus =
// 5" has it at 6, and the six bytes before it trim to "Paus".
QByteArrayView Inilager::nyckel(const Rad& r) const {
    return text(r).first(r.lika).trimmed();
}

QString Inilager::aktuell() {
    // Taken before the file is read: a change made during the reading then differs from this stamp
    // and is picked up at the next call.
    const Stampel nu = stampel(fil_);
    if (laddad_ && nu == stampel_)
        return {};
    const QString fel = ladda();
    // stampel_ is left alone on failure, so the next call tries again; the empty string means
    // success.
    if (!fel.isEmpty())
        return fel;
    stampel_ = nu;
    // Writes of an open round apply to the file as it is now.
    for (const Vantande& v : vantande_)
        tillampa(v);
    return {};
}

QString Inilager::ladda() {
    QByteArray data;
    // A file that does not exist is an empty one, not an error; the first save creates it.
    if (QFileInfo::exists(fil_)) {
        QFile f(fil_);
        if (!f.open(QIODevice::ReadOnly))
            return f.errorString();
        data = f.readAll();
        if (f.error() != QFileDevice::NoError)
            return f.errorString();
        ++lasningar_;
    }
    // Replaced only once the whole file has been read, so a failed read leaves the earlier rows
    // intact.
    data_ = std::move(data);
    tolkaRader();
    laddad_ = true;
    return {};
}

void Inilager::tolkaRader() {
    rader_.clear();
    egna_.clear();
    sektioner_.clear();
    bom_.clear();
    qsizetype pos = 0;
    // Skipped before parsing, or a heading on the first line would not begin with '['. It is kept
    // in bom_ for skrivUt to put back.
    if (data_.startsWith(kBom)) {
        bom_ = kBom;
        pos = kBom.size();
    }
    qint32 sektion = -1;
    while (pos < data_.size()) {
        qsizetype slut = data_.indexOf('\n', pos);
        if (slut < 0)
            slut = data_.size();
        Rad r;
        r.borjan = pos;
        // The row leaves out '\n' but keeps a '\r' before it, so an untouched line of a Windows
        // file is written back with its own ending.
        r.langd = slut - pos;
        const QByteArrayView t = text(r).trimmed();
        if (t.isEmpty() || t.front() == ';' || t.front() == '#') {
            r.slag = Slag::Annat;
        } else if (t.front() == '[') {
            QByteArrayView namn = t.sliced(1);
            if (const qsizetype hak = namn.indexOf(']'); hak >= 0)
                namn = namn.first(hak);
            // A heading that occurs twice gets two entries; las and tillampa match by name and so
            // treat both as one group. Rows before the first heading have sektion -1 and belong to
            // no group.
            sektioner_.push_back(avkoda(namn.trimmed()));
            sektion = static_cast<qint32>(sektioner_.size() - 1);
            r.slag = Slag::Rubrik;
        } else if (const qsizetype lika = text(r).indexOf('='); lika >= 0) {
            r.slag = Slag::Post;
            r.lika = lika;
        }
        r.sektion = sektion;
        rader_.push_back(r);
        pos = slut + 1;
    }
}

// Finds the value as it stands with pending saves included. A name without a value ("namn=") gives
// an empty text, while nullopt means that the name is absent.
std::optional<QString> Inilager::las(const QString& grupp, const QString& namn) {
    if (const QString fel = aktuell(); !fel.isEmpty())
        throw Rastfel(lasfel(fil_, namn, fel));
    std::vector<char> passar(sektioner_.size());
    for (size_t s = 0; s < sektioner_.size(); ++s)
        passar[s] = sektioner_[s].compare(grupp, Qt::CaseInsensitive) == 0;
    // A name given twice: the later line wins, as a line added at the end is meant to.
    for (auto it = rader_.rbegin(); it != rader_.rend(); ++it)
        if (it->slag == Slag::Post && it->sektion >= 0 && passar[static_cast<size_t>(it->sektion)] &&
            sammaNamn(nyckel(*it), namn))
            return tolkaVarde(text(*it).sliced(it->lika + 1));
    return std::nullopt;
}

// Changes only the rows in memory. An existing value is replaced where it stands; a new one goes
// after the last heading or value of its group, ahead of comments and blank lines that end it; a
// missing group is added at the end of the file.
void Inilager::tillampa(const Vantande& v) {
    const QByteArray namn = v.namn.toUtf8();
    egna_.push_back(namn + '=' + kodaVarde(v.text));
    Rad ny;
    ny.egen = static_cast<qint32>(egna_.size() - 1);
    ny.slag = Slag::Post;
    // Counted in UTF-8 bytes, as nyckel needs, not in characters.
    ny.lika = namn.size();

    std::vector<char> passar(sektioner_.size());
    for (size_t s = 0; s < sektioner_.size(); ++s)
        passar[s] = sektioner_[s].compare(v.grupp, Qt::CaseInsensitive) == 0;
    qsizetype forsta = -1, sistaIGruppen = -1;
    for (qsizetype i = 0; i < static_cast<qsizetype>(rader_.size()); ++i) {
        Rad& r = rader_[static_cast<size_t>(i)];
        if (r.sektion < 0 || !passar[static_cast<size_t>(r.sektion)] ||
            (r.slag != Slag::Rubrik && r.slag != Slag::Post))
            continue;
        sistaIGruppen = i;
        if (r.slag != Slag::Post || !sammaNamn(nyckel(r), v.namn))
            continue;
        // One value per name whatever its case: the first line takes the new value, the others go.
        if (forsta < 0)
            forsta = i;
        else
            r.slag = Slag::Borttagen;
    }
    if (forsta >= 0) {
        ny.sektion = rader_[static_cast<size_t>(forsta)].sektion;
        rader_[static_cast<size_t>(forsta)] = ny;
        return;
    }
    if (sistaIGruppen >= 0) {
        ny.sektion = rader_[static_cast<size_t>(sistaIGruppen)].sektion;
        rader_.insert(rader_.begin() + sistaIGruppen + 1, ny);
        return;
    }
    const auto egenRad = [this](const QByteArray& text, Slag slag, qint32 sektion) {
        egna_.push_back(text);
        Rad r;
        r.egen = static_cast<qint32>(egna_.size() - 1);
        r.slag = slag;
        r.sektion = sektion;
        rader_.push_back(r);
    };
    const auto sista =
        std::find_if(rader_.rbegin(), rader_.rend(), [](const Rad& r) { return r.slag != Slag::Borttagen; });
    // A blank line sets the new group apart unless the file already ends in one. sista must not be
    // used after this, since egenRad adds to rader_ and can move its contents.
    if (sista != rader_.rend() && !text(*sista).trimmed().isEmpty())
        egenRad({}, Slag::Annat, sista->sektion);
    sektioner_.push_back(v.grupp);
    const auto sektion = static_cast<qint32>(sektioner_.size() - 1);
    egenRad('[' + v.grupp.toUtf8() + ']', Slag::Rubrik, sektion);
    ny.sektion = sektion;
    rader_.push_back(ny);
}

void Inilager::skriv(const QString& grupp, const QString& namn, const QString& text) {
    if (const QString fel = aktuell(); !fel.isEmpty())
        // The file would be written from what could not be read: everything else in it would go.
        throw Rastfel(skrivfel(fil_, namn, fel));
    // Remembered as well as applied: a reload rebuilds the rows from the file, and aktuell then
    // applies the value again.
    vantande_.push_back({grupp, namn, text});
    tillampa(vantande_.back());
    if (omgang_ == 0)
        skrivUt();
}

void Inilager::borjaOmgang() {
    ++omgang_;
}

void Inilager::slutforOmgang() {
    // Rounds nest, and only the end of the outermost one saves. An end without a beginning does
    // nothing.
    if (omgang_ > 0 && --omgang_ == 0 && !vantande_.empty())
        skrivUt();
}

// Needs at least one pending value, whose name stands for them all in an error message.
void Inilager::skrivUt() {
    const QString forsta = vantande_.front().namn;
    // Another program may have changed the file during the round; loading it again here keeps its
    // changes to other values.
    if (const QString fel = aktuell(); !fel.isEmpty())
        throw Rastfel(skrivfel(fil_, forsta, fel));
    QByteArray ut = bom_;
    qsizetype storlek = bom_.size();
    for (const Rad& r : rader_)
        if (r.slag != Slag::Borttagen)
            storlek += text(r).size() + 1;
    ut.reserve(storlek);
    for (const Rad& r : rader_)
        if (r.slag != Slag::Borttagen) {
            ut += text(r);
            ut += '\n';
        }
    QSaveFile f(fil_);
    // A folder the user may not write in, with a file in it that the user may: written in place.
    f.setDirectWriteFallback(true);
    if (!f.open(QIODevice::WriteOnly) || f.write(ut) != ut.size() || !f.commit())
        throw Rastfel(skrivfel(fil_, forsta, f.errorString()));
    ++skrivningar_;
    // Reached only after the commit: when saving fails, the values stay pending and go along with
    // the next save.
    vantande_.clear();
    // The save itself changed the file; without a new stamp the next call would read back what the
    // rows already hold.
    stampel_ = stampel(fil_);
}

std::unique_ptr<Installningslager> skapaInilager(const QString& fil) {
    return std::make_unique<Inilager>(fil);
}
