/*
 * Keeps the settings in memory in Parametrar and moves them to and from a text store, with the
 * table kInstallningar deciding names, types and order. A load hands each stored text to sattFran;
 * a save takes the same rows by skrivplats and writes them as one round. SkapaGlobala must run
 * before either, since lager() throws while Regfil is null. A stored 0 or empty model name stays
 * as it is, and iBruk and modellIBruk replace it only in what they return.
 */
#include "core/globalaparametrar.h"

#include "core/installningslager.h"
#include "core/rastfel.h"
#include "core/sokvag.h"
#include "core/textklass.h"

#include <QFile>
#include <array>
#include <type_traits>

TParametrar Parametrar;
quint16 antalmikrotexter = 0;
bool lagemanuell = false;
bool lageavstangd = false;
bool uppstartklar = false;
bool avbrytserie = false;
TTextKlass* Katalog = nullptr;
Installningslager* Regfil = nullptr;

namespace {

std::unique_ptr<TTextKlass> g_katalog;
std::unique_ptr<Installningslager> g_regfil;

Installningslager& lager() {
    if (!Regfil)
        throw Rastfel(QStringLiteral("Inställningarna är inte öppnade."));
    return *Regfil;
}

// On failure ut is untouched, so the caller keeps its own fallback. "abc", an empty text and a
// number beyond 32 bits all fail.
bool tolkaTal(const QString& text, qint32& ut) {
    bool ok = false;
    const qint32 v = text.toInt(&ok, 10);
    if (ok)
        ut = v;
    return ok;
}

} // namespace

quint16 iBruk(quint16 TParametrar::*falt) {
    const quint16 lagrat = Parametrar.*falt;
    return lagrat != 0 ? lagrat : kFabriksvarden.*falt;
}

QString modellIBruk() {
    return Parametrar.modellnamn.isEmpty() ? kSlumpmassig : Parametrar.modellnamn;
}

QString LasText(const QString& grupp, const QString& namn) {
    return lager().las(grupp, namn).value_or(QString());
}

qint32 LasTal(const QString& grupp, const QString& namn) {
    qint32 v = 0;
    const auto text = lager().las(grupp, namn);
    if (text && tolkaTal(*text, v))
        return v;
    return 0;
}

bool LasBool(const QString& grupp, const QString& namn) {
    return LasTal(grupp, namn) != 0;
}

void SkrivText(const QString& grupp, const QString& namn, const QString& varde) {
    lager().skriv(grupp, namn, varde);
}

void SkrivTal(const QString& grupp, const QString& namn, qint32 varde) {
    lager().skriv(grupp, namn, QString::number(varde));
}

void SkrivBool(const QString& grupp, const QString& namn, bool varde) {
    lager().skriv(grupp, namn, varde ? QStringLiteral("1") : QStringLiteral("0"));
}

// A text that is no number reads as 0 or off: for a flag "ja" gives false, while "2" gives true.
void sattFran(TParametrar& p, const Installning& i, const QString& text) {
    qint32 v = 0;
    const bool tal = tolkaTal(text, v);
    std::visit(
        [&](auto falt) {
            using Typ = std::remove_reference_t<decltype(p.*falt)>;
            if constexpr (std::is_same_v<Typ, QString>)
                p.*falt = text;
            else if constexpr (std::is_same_v<Typ, bool>)
                p.*falt = tal && v != 0;
            else
                p.*falt = static_cast<quint16>(tal ? v : 0);
        },
        i.falt);
}

void LasInstallningar() {
    for (const Installning& i : kInstallningar) {
        const std::optional<QString> lagrat = lager().las(kGrupp, QString::fromLatin1(i.lasnamn));
        // A missing value falls back on saknas, then on an empty text: vantahelskarm becomes true
        // through "1", while intervall becomes 0, which iBruk turns into 45.
        sattFran(Parametrar, i, lagrat ? *lagrat : i.saknas ? QString::fromUtf8(i.saknas) : QString());
    }
}

namespace {

// One save, one write of the store. When a value fails on the way, the ones before it are still
// written, as they would be one by one.
class Skrivomgang {
public:
    explicit Skrivomgang(Installningslager& l)
        : l_(l) {
        l_.borjaOmgang();
    }
    ~Skrivomgang() {
        // On this path the first error is still unwinding the stack, and a second exception
        // leaving the destructor would end the program.
        if (!klar_)
            try {
                l_.slutforOmgang();
            } catch (const std::exception&) {
                // The error on its way out is the one that counts.
            }
    }
    void slutfor() {
        // Set first, so that a failure in slutforOmgang does not make the destructor close the
        // round a second time.
        klar_ = true;
        l_.slutforOmgang();
    }

private:
    Installningslager& l_;
    bool klar_ = false;
};

} // namespace

// Every place of a save is taken once.
constexpr bool arEnSkrivordning() {
    bool tagen[std::size(kInstallningar)] = {};
    for (const Installning& i : kInstallningar) {
        if (i.skrivplats < 0 || i.skrivplats >= static_cast<int>(std::size(kInstallningar)) ||
            tagen[i.skrivplats])
            return false;
        tagen[i.skrivplats] = true;
    }
    return true;
}
// With as many places as rows, no repeat and none out of range means that no place is left empty,
// so SparaInstallningar never meets a null pointer in its array.
static_assert(arEnSkrivordning());

void SparaInstallningar() {
    // A reference, because the save also updates mode in Parametrar itself; with both lagemanuell
    // and lageavstangd set it becomes 1.
    TParametrar& p = Parametrar;
    std::array<const Installning*, std::size(kInstallningar)> ordning{};
    for (const Installning& i : kInstallningar)
        ordning[static_cast<size_t>(i.skrivplats)] = &i;
    Skrivomgang omgang(lager());
    for (const Installning* i : ordning) {
        const QString namn = QString::fromLatin1(i->namn);
        std::visit(
            [&](auto falt) {
                using Typ = std::remove_reference_t<decltype(p.*falt)>;
                if constexpr (std::is_same_v<Typ, QString>) {
                    SkrivText(kGrupp, namn, p.*falt);
                } else if constexpr (std::is_same_v<Typ, bool>) {
                    SkrivBool(kGrupp, namn, p.*falt);
                } else {
                    // The mode is not kept up to date: it is set from the flags as it is saved.
                    if (falt == &TParametrar::mode)
                        p.mode = lagemanuell ? 1 : lageavstangd ? 2 : 0;
                    SkrivTal(kGrupp, namn, p.*falt);
                }
            },
            i->falt);
    }
    omgang.slutfor();
}

void LasAntalMikrotexter() {
    const QString fil = sokvag::hitta(QStringLiteral("mikrotext\\antal.rsd"));
    {
        QFile f(fil);
        char post[2];
        if (f.open(QIODevice::ReadOnly) && f.read(post, 2) == 2) {
            // Low byte first: 2C 01 gives 44 + 256 = 300. Without the casts, a byte from 80 up
            // could count as negative and fill the high bits.
            antalmikrotexter = static_cast<quint16>(static_cast<unsigned char>(post[0]) |
                                                    (static_cast<unsigned char>(post[1]) << 8));
            return;
        }
    }
    // A missing file and one shorter than two bytes both end here, with the read handle already
    // closed by the inner block. The count is 14 even if the file cannot be written.
    antalmikrotexter = 14;
    QFile f(fil);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write("\x0E\x00", 2);
}

void SkapaGlobala() {
    SkapaGlobala(nullptr);
}

void SkapaGlobala(std::unique_ptr<Installningslager> lagret) {
    g_katalog = std::make_unique<TTextKlass>();
    Katalog = g_katalog.get();
    g_regfil = lagret ? std::move(lagret) : skapaAnvandarlager();
    Regfil = g_regfil.get();
}
