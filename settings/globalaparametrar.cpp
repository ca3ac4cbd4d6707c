#include "settings/globalaparametrar.h"

#include "catalogue/textklass.h"
#include "platform/installningslager.h"
#include "platform/rastfel.h"
#include "platform/sokvag.h"

#include <QFile>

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

void LasInstallningar() {
    TParametrar& p = Parametrar;
    const auto tal = [](const char* namn) {
        return static_cast<quint16>(LasTal(kGrupp, QString::fromLatin1(namn)));
    };
    const auto flagga = [](const char* namn) { return LasBool(kGrupp, QString::fromLatin1(namn)); };
    const auto text = [](const char* namn) { return LasText(kGrupp, QString::fromLatin1(namn)); };
    // The order is the store's contract: the first failing value leaves the later fields as they were.
    p.mikrointervall = tal("mikrointervall");
    p.intervall = tal("intervall");
    p.signal = flagga("signal");
    p.muskontroll = flagga("muskontroll");
    p.keykontroll = flagga("keykontroll");
    p.varningsfonster = flagga("varningsfonster");
    p.modellnamn = text("modellnamn");
    p.pagecontrol = text("pagecontrol");
    p.mikrokanslighet = tal("mikrokanslighet");
    p.antalpergang = tal("antalpergang");
    p.timertyp = flagga("timertyp");
    p.Nuvarandeovning = tal("Nuvarandeovning");
    p.wizard = flagga("wizard");
    p.showsplash = flagga("showsplash");
    p.mode = tal("mode");
    // Added later than the others: a store written before it has none, and then breaks wait.
    const auto vanta = lager().las(kGrupp, QStringLiteral("vantahelskarm"));
    qint32 v = 0;
    p.vantahelskarm = !vanta || (tolkaTal(*vanta, v) && v != 0);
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
        if (!klar_)
            try {
                l_.slutforOmgang();
            } catch (const std::exception&) {
                // The error on its way out is the one that counts.
            }
    }
    void slutfor() {
        klar_ = true;
        l_.slutforOmgang();
    }

private:
    Installningslager& l_;
    bool klar_ = false;
};

} // namespace

void SparaInstallningar() {
    TParametrar& p = Parametrar;
    Skrivomgang omgang(lager());
    SkrivTal(kGrupp, QStringLiteral("Intervall"), p.intervall);
    SkrivTal(kGrupp, QStringLiteral("mikrointervall"), p.mikrointervall);
    SkrivBool(kGrupp, QStringLiteral("signal"), p.signal);
    SkrivBool(kGrupp, QStringLiteral("varningsfonster"), p.varningsfonster);
    SkrivText(kGrupp, QStringLiteral("pagecontrol"), p.pagecontrol);
    SkrivTal(kGrupp, QStringLiteral("mikrokanslighet"), p.mikrokanslighet);
    SkrivBool(kGrupp, QStringLiteral("muskontroll"), p.muskontroll);
    SkrivBool(kGrupp, QStringLiteral("keykontroll"), p.keykontroll);
    SkrivBool(kGrupp, QStringLiteral("timertyp"), p.timertyp);
    SkrivBool(kGrupp, QStringLiteral("showsplash"), p.showsplash);
    SkrivBool(kGrupp, QStringLiteral("wizard"), p.wizard);
    SkrivText(kGrupp, QStringLiteral("modellnamn"), p.modellnamn);
    SkrivTal(kGrupp, QStringLiteral("antalpergang"), p.antalpergang);
    SkrivTal(kGrupp, QStringLiteral("Nuvarandeovning"), p.Nuvarandeovning);
    SkrivBool(kGrupp, QStringLiteral("vantahelskarm"), p.vantahelskarm);
    p.mode = 0;
    if (lageavstangd)
        p.mode = 2;
    if (lagemanuell)
        p.mode = 1;
    SkrivTal(kGrupp, QStringLiteral("Mode"), p.mode);
    omgang.slutfor();
}

void LasAntalMikrotexter() {
    const QString fil = sokvag::hitta(QStringLiteral("mikrotext\\antal.rsd"));
    {
        QFile f(fil);
        char post[2];
        if (f.open(QIODevice::ReadOnly) && f.read(post, 2) == 2) {
            antalmikrotexter = static_cast<quint16>(static_cast<unsigned char>(post[0]) |
                                                    (static_cast<unsigned char>(post[1]) << 8));
            return;
        }
    }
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
