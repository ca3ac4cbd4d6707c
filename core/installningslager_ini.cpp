#include "core/installningslager_ini.h"

#include "core/rastfel.h"
#include "core/sparfil.h"
#include "core/teckenkod.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>
#include <cstring>
#include <string_view>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

const QByteArray kBom("\xEF\xBB\xBF");

QString lasfel(const QString& fil, const QString& namn, const QString& orsak) {
    return QStringLiteral("Inställningsfilen %1 kunde inte läsas (värdet \"%2\"): %3").arg(fil, namn, orsak);
}

QString skrivfel(const QString& fil, const QString& namn, const QString& orsak) {
    return QStringLiteral("Värdet \"%1\" kunde inte sparas i %2: %3").arg(namn, fil, orsak);
}

// UTF-8 where the bytes are UTF-8, else Windows-1252 (what an old editor writes). A U+FEFF in a value
// is text: only the file's own BOM, at its very start, is taken off before this.
QString avkoda(QByteArrayView b) {
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString s = utf8(b);
    if (utf8.hasError())
        return teckenkod::franCp1252(b.data(), b.size());
    return s;
}

// A name as it was matched before values kept their U+FEFF: one at its start is not part of it.
QString avkodaNamn(QByteArrayView b) {
    return b.startsWith(kBom) ? avkoda(b.sliced(kBom.size())) : avkoda(b);
}

bool arAscii(QByteArrayView b) {
    return std::all_of(b.begin(), b.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool sammaNamn(QByteArrayView b, const QString& namn) {
    if (arAscii(b))
        return namn.compare(QLatin1StringView(b.data(), b.size()), Qt::CaseInsensitive) == 0;
    return namn.compare(avkodaNamn(b), Qt::CaseInsensitive) == 0;
}

int hexvarde(char c) {
    static constexpr std::string_view kSiffror = "0123456789abcdef0123456789ABCDEF";
    const auto i = kSiffror.find(c);
    return i == std::string_view::npos ? -1 : static_cast<int>(i % 16);
}

bool arHex(char16_t c) {
    return c < 0x80 && hexvarde(static_cast<char>(c)) >= 0;
}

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

QString Inilager::tolkaVarde(QByteArrayView varde) {
    const QByteArrayView v = varde.trimmed();
    // A single "@" starts a typed value to the INI syntax (@Variant(…), @ByteArray(…)); a person
    // meant the text. "@@" is how a text that starts with "@" was written.
    if (v.startsWith('@') && !v.startsWith("@@"))
        return avkoda(v);
    QString ut;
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
                for (; slut < v.size() && hexvarde(v[slut]) >= 0; ++slut)
                    kod = static_cast<char16_t>(kod * 16 + hexvarde(v[slut]));
            } else if (e >= '0' && e <= '7') {
                for (slut = i + 1; slut < v.size() && v[slut] >= '0' && v[slut] <= '7'; ++slut)
                    kod = static_cast<char16_t>(kod * 8 + (v[slut] - '0'));
            } else {
                // Not an escape that was ever written: the backslash is text.
                ++i;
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
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar qc = s[i];
        const char16_t c = qc.unicode();
        if (c == ';' || c == ',' || c == '=')
            citat = true;
        if (hexEfter && arHex(c)) {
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
            if (qc.isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
                lop += qc;
                lop += s[++i];
            } else if (c <= 0x1F || qc.isSurrogate()) {
                // A surrogate alone has no UTF-8: it is written as the escape it was read from.
                escape("\\x" + QByteArray::number(c, 16));
                hexEfter = true;
            } else {
                lop += qc;
            }
        }
    }
    ut += lop.toUtf8();
    if (citat || ut.startsWith(' ') || ut.endsWith(' '))
        ut = '"' + ut + '"';
    return ut;
}

namespace {

// The line end at the end of the bytes: CR LF, LF, CR or none.
QByteArrayView slutAv(QByteArrayView b) {
    if (b.endsWith("\r\n"))
        return b.last(2);
    if (b.endsWith('\n') || b.endsWith('\r'))
        return b.last(1);
    return {};
}

bool arRadslut(char c) {
    return c == '\n' || c == '\r';
}

#ifdef Q_OS_UNIX
QString systemfel(int fel) {
    return QString::fromLocal8Bit(std::strerror(fel));
}

QString slagfel(mode_t slag) {
    if (S_ISDIR(slag))
        return QStringLiteral("det är en mapp, inte en vanlig fil");
    if (S_ISFIFO(slag))
        return QStringLiteral("det är en FIFO, inte en vanlig fil");
    if (S_ISCHR(slag) || S_ISBLK(slag))
        return QStringLiteral("det är en enhet, inte en vanlig fil");
    return QStringLiteral("det är inte en vanlig fil");
}
#endif

QString storfel() {
    return QStringLiteral("filen är större än %1 MB").arg(Inilager::kStorstaFil / (1024 * 1024));
}

// The whole file into `ut`; false in `finns` when there is none. Only a regular file is opened, and
// without waiting: a FIFO or a device in its place, also one put there between the look and the
// opening, is an error, never a wait or a read without end.
QString lasHela(const QString& fil, QByteArray& ut, bool& finns) {
    finns = true;
#ifdef Q_OS_UNIX
    const QByteArray namn = QFile::encodeName(fil);
    struct stat st {};
    if (::stat(namn.constData(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            finns = false;
            return {};
        }
        return systemfel(errno);
    }
    if (!S_ISREG(st.st_mode))
        return slagfel(st.st_mode);
    const int fd = ::open(namn.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            finns = false;
            return {};
        }
        return systemfel(errno);
    }
    struct Stang {
        int fd;
        ~Stang() { ::close(fd); }
    } const stang{fd};
    if (::fstat(fd, &st) != 0)
        return systemfel(errno);
    if (!S_ISREG(st.st_mode))
        return slagfel(st.st_mode);
    if (st.st_size > Inilager::kStorstaFil)
        return storfel();
    // One byte more than its size, so that a file that grows on the way is seen to end.
    QByteArray data(static_cast<qsizetype>(st.st_size) + 1, Qt::Uninitialized);
    qsizetype last = 0;
    for (;;) {
        if (last == data.size()) {
            if (last > Inilager::kStorstaFil)
                return storfel();
            data.resize(std::min<qsizetype>(data.size() * 2, Inilager::kStorstaFil + 1));
        }
        const ssize_t n = ::read(fd, data.data() + last, static_cast<size_t>(data.size() - last));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return systemfel(errno);
        if (n == 0)
            break;
        last += n;
    }
    data.truncate(last);
    ut = std::move(data);
    return {};
#else
    const QFileInfo fi(fil);
    if (!fi.exists()) {
        finns = false;
        return {};
    }
    if (!fi.isFile())
        return QStringLiteral("det är inte en vanlig fil");
    QFile f(fil);
    if (!f.open(QIODevice::ReadOnly))
        return f.errorString();
    if (f.size() > Inilager::kStorstaFil)
        return storfel();
    QByteArray data = f.read(Inilager::kStorstaFil + 1);
    if (f.error() != QFileDevice::NoError)
        return f.errorString();
    if (data.size() > Inilager::kStorstaFil)
        return storfel();
    ut = std::move(data);
    return {};
#endif
}

} // namespace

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

QByteArrayView Inilager::bytes(const Rad& r) const {
    if (r.egen >= 0)
        return egna_[static_cast<size_t>(r.egen)];
    return QByteArrayView(data_).sliced(r.borjan, r.langd);
}

QByteArrayView Inilager::text(const Rad& r) const {
    const QByteArrayView b = bytes(r);
    return b.chopped(slutAv(b).size());
}

QByteArrayView Inilager::nyckel(const Rad& r) const {
    return text(r).first(r.lika).trimmed();
}

// A line put after this row ends as it does, so that a CR and an LF never meet as one line end.
QByteArray Inilager::slutEfter(const Rad& r) const {
    const QByteArrayView slut = slutAv(bytes(r));
    return slut.isEmpty() ? stil_ : slut.toByteArray();
}

void Inilager::sattEgen(Rad& r, QByteArray b) {
    r.langd = b.size();
    if (r.egen >= 0) {
        egna_[static_cast<size_t>(r.egen)] = std::move(b);
        return;
    }
    egna_.push_back(std::move(b));
    r.egen = static_cast<qint32>(egna_.size() - 1);
}

QString Inilager::aktuell() {
    const Stampel nu = stampel(fil_);
    if (laddad_ && nu == stampel_)
        return {};
    const QString fel = ladda();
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
    bool finns = false;
    if (const QString fel = lasHela(fil_, data, finns); !fel.isEmpty())
        return fel;
    if (finns)
        ++lasningar_;
    data_ = std::move(data);
    tolkaRader();
    laddad_ = true;
    return {};
}

void Inilager::indexera(const QString& grupp) {
    for (const QString& g : grupper_)
        if (g.compare(grupp, Qt::CaseInsensitive) == 0)
            return;
    grupper_.push_back(grupp);
    if (!laddad_)
        return;
    // The rows are made again from what the file is to hold, so that this group's lines get theirs.
    if (!egna_.empty()) {
        QByteArray alla;
        skrivDelar([&alla](QByteArrayView b) {
            alla += b;
            return true;
        });
        data_ = std::move(alla);
    }
    tolkaRader();
}

void Inilager::tolkaRader() {
    rader_.clear();
    egna_.clear();
    sektioner_.clear();
    bom_.clear();
    stil_ = "\n";
    const QByteArrayView alla(data_);
    qsizetype pos = 0;
    if (alla.startsWith(kBom)) {
        bom_ = kBom;
        pos = kBom.size();
    }
    bool stilFunnen = false;
    qint32 sektion = -1;    // -1 outside the groups asked for
    qsizetype lopFran = -1; // start of the run of lines that get no row of their own
    const auto slutaLop = [&](qsizetype till) {
        if (lopFran < 0)
            return;
        Rad r;
        r.borjan = lopFran;
        r.langd = till - lopFran;
        rader_.push_back(r);
        lopFran = -1;
    };
    const char* const b = alla.data();
    const qsizetype n = alla.size();
    while (pos < n) {
        const qsizetype slut = std::find_if(b + pos, b + n, arRadslut) - b;
        qsizetype nasta = slut;
        if (slut < n) {
            nasta += b[slut] == '\r' && slut + 1 < n && b[slut + 1] == '\n' ? 2 : 1;
            if (!stilFunnen) {
                stil_ = alla.sliced(slut, nasta - slut).toByteArray();
                stilFunnen = true;
            }
        }
        const QByteArrayView rad = alla.sliced(pos, slut - pos);
        const QByteArrayView t = rad.trimmed();
        Rad r;
        if (!t.isEmpty() && t.front() == '[') {
            QByteArrayView namn = t.sliced(1);
            if (const qsizetype hak = namn.indexOf(']'); hak >= 0)
                namn = namn.first(hak);
            namn = namn.trimmed();
            sektion = -1;
            for (const QString& g : grupper_)
                if (sammaNamn(namn, g)) {
                    sektioner_.push_back(avkodaNamn(namn));
                    sektion = static_cast<qint32>(sektioner_.size() - 1);
                    r.slag = Slag::Rubrik;
                    break;
                }
        } else if (sektion >= 0 && !t.isEmpty() && t.front() != ';' && t.front() != '#') {
            if (const qsizetype lika = rad.indexOf('='); lika >= 0) {
                r.slag = Slag::Post;
                r.lika = static_cast<qint32>(lika);
            }
        }
        if (r.slag == Slag::Annat) {
            if (lopFran < 0)
                lopFran = pos;
        } else {
            slutaLop(pos);
            r.borjan = pos;
            r.langd = nasta - pos;
            r.sektion = sektion;
            rader_.push_back(r);
        }
        pos = nasta;
    }
    slutaLop(n);
}

std::vector<char> Inilager::sektionerAv(const QString& grupp) const {
    std::vector<char> passar(sektioner_.size());
    for (size_t s = 0; s < sektioner_.size(); ++s)
        passar[s] = sektioner_[s].compare(grupp, Qt::CaseInsensitive) == 0;
    return passar;
}

std::optional<QString> Inilager::las(const QString& grupp, const QString& namn) {
    indexera(grupp);
    if (const QString fel = aktuell(); !fel.isEmpty())
        throw Rastfel(lasfel(fil_, namn, fel));
    const std::vector<char> passar = sektionerAv(grupp);
    // A name given twice: the later line wins, as a line added at the end is meant to.
    for (auto it = rader_.rbegin(); it != rader_.rend(); ++it)
        if (it->slag == Slag::Post && passar[static_cast<size_t>(it->sektion)] &&
            sammaNamn(nyckel(*it), namn))
            return tolkaVarde(text(*it).sliced(it->lika + 1));
    return std::nullopt;
}

void Inilager::tillampa(const Vantande& v) {
    const QByteArray namn = v.namn.toUtf8();
    const QByteArray rad = namn + '=' + kodaVarde(v.text);

    const std::vector<char> passar = sektionerAv(v.grupp);
    qsizetype forsta = -1, sistaIGruppen = -1;
    for (qsizetype i = 0; i < static_cast<qsizetype>(rader_.size()); ++i) {
        Rad& r = rader_[static_cast<size_t>(i)];
        if ((r.slag != Slag::Rubrik && r.slag != Slag::Post) || !passar[static_cast<size_t>(r.sektion)])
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
        Rad& r = rader_[static_cast<size_t>(forsta)];
        sattEgen(r, rad + slutEfter(r));
        r.lika = static_cast<qint32>(namn.size());
        return;
    }
    const auto egenRad = [this](QByteArray b, Slag slag, qint32 sektion, qint32 lika = -1) {
        Rad r;
        r.slag = slag;
        r.sektion = sektion;
        r.lika = lika;
        sattEgen(r, std::move(b));
        return r;
    };
    if (sistaIGruppen >= 0) {
        const Rad& efter = rader_[static_cast<size_t>(sistaIGruppen)];
        const Rad ny =
            egenRad(rad + slutEfter(efter), Slag::Post, efter.sektion, static_cast<qint32>(namn.size()));
        rader_.insert(rader_.begin() + sistaIGruppen + 1, ny);
        return;
    }
    const auto sista =
        std::find_if(rader_.rbegin(), rader_.rend(), [](const Rad& r) { return r.slag != Slag::Borttagen; });
    const QByteArray slut = sista != rader_.rend() ? slutEfter(*sista) : stil_;
    if (sista != rader_.rend()) {
        // A blank line between what was there and the new group, unless there is one.
        const QByteArrayView t = text(*sista);
        const auto radbrott = std::find_if(t.rbegin(), t.rend(), arRadslut);
        if (!t.sliced(t.rend() - radbrott).trimmed().isEmpty())
            rader_.push_back(egenRad(slut, Slag::Annat, -1));
    }
    sektioner_.push_back(v.grupp);
    const auto sektion = static_cast<qint32>(sektioner_.size() - 1);
    rader_.push_back(egenRad('[' + v.grupp.toUtf8() + ']' + slut, Slag::Rubrik, sektion));
    rader_.push_back(egenRad(rad + slut, Slag::Post, sektion, static_cast<qint32>(namn.size())));
}

void Inilager::skriv(const QString& grupp, const QString& namn, const QString& text) {
    indexera(grupp);
    if (const QString fel = aktuell(); !fel.isEmpty())
        // The file would be written from what could not be read: everything else in it would go.
        throw Rastfel(skrivfel(fil_, namn, fel));
    vantande_.push_back({grupp, namn, text});
    tillampa(vantande_.back());
    if (omgang_ == 0)
        skrivUt();
}

void Inilager::borjaOmgang() {
    ++omgang_;
}

void Inilager::slutforOmgang() {
    if (omgang_ > 0 && --omgang_ == 0 && !vantande_.empty())
        skrivUt();
}

bool Inilager::skrivDelar(const std::function<bool(QByteArrayView)>& ut) const {
    if (!ut(bom_))
        return false;
    const auto slut = std::find_if(rader_.rbegin(), rader_.rend(), [](const Rad& r) {
                          return r.slag != Slag::Borttagen;
                      }).base();
    bool egenCr = false; // the last piece is a line written here that ends in a CR alone
    for (auto it = rader_.begin(); it != slut; ++it) {
        if (it->slag == Slag::Borttagen)
            continue;
        const QByteArrayView b = bytes(*it);
        // With a line taken out between them, a CR and the LF of an empty line would read as one
        // line end, and the empty line would be gone: the CR of ours becomes a CR LF.
        if (egenCr && b.startsWith('\n') && !ut("\n"))
            return false;
        if (!ut(b))
            return false;
        const QByteArrayView radslut = slutAv(b);
        if (radslut.isEmpty() && it + 1 != slut && !ut(stil_))
            return false;
        egenCr = radslut == "\r" && it->egen >= 0;
    }
    return true;
}

QString Inilager::spara() const {
#ifdef Q_OS_UNIX
    // Never into a FIFO, a device or a folder, not through a link either.
    struct stat st {};
    if (::stat(QFile::encodeName(fil_).constData(), &st) == 0 && !S_ISREG(st.st_mode))
        return slagfel(st.st_mode);
#endif
    // A link is kept: the file it points to is the one saved.
    const QFileInfo info(fil_);
    const QString mal = info.isSymLink() ? info.symLinkTarget() : fil_;
    return sparfil::spara(mal, [this](const sparfil::Ut& ut) { return skrivDelar(ut); }).orsak;
}

void Inilager::skrivUt() {
    const QString forsta = vantande_.front().namn;
    if (const QString fel = aktuell(); !fel.isEmpty())
        throw Rastfel(skrivfel(fil_, forsta, fel));
    if (const QString fel = spara(); !fel.isEmpty())
        throw Rastfel(skrivfel(fil_, forsta, fel));
    ++skrivningar_;
    vantande_.clear();
    stampel_ = stampel(fil_);
}

std::unique_ptr<Installningslager> skapaInilager(const QString& fil) {
    return std::make_unique<Inilager>(fil);
}
