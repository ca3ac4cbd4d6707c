/*
 * Builds the surroundings that the dialog tests share and offers readers for what the dialog shows
 * and stores. The constructor writes the catalogue and pictures, `oppna` writes the settings and
 * opens the dialog, and the remaining methods turn lists and files into plain values for
 * comparison. The loaded settings live in globals, so the order of these steps matters.
 */
#include "tests/config/test_configunit_miljo.h"

#include "tests/support/aterkommande.h"

#include <QColor>
#include <QDir>
#include <QImage>

namespace {

// The priorities 3 and 4 are there so that a save can be seen to turn them back into 1 and 2.
QList<TOvningspost> ovningar() {
    QList<TOvningspost> ut;
    for (quint16 n = 1; n <= 15; ++n) {
        quint16 prio = 2;
        if (n == 1 || n == 14)
            prio = 1;
        else if (n == 3)
            prio = 3;
        else if (n == 4)
            prio = 4;
        ut.append(
            TOvningspost{n, QStringLiteral("Övning %1").arg(n), prio, static_cast<quint8>(n == 6 ? 0 : 1)});
    }
    return ut;
}

QList<TFilmpost> filmer() {
    QList<TFilmpost> ut;
    const auto film = [&](quint16 nummer, quint16 ovning, const QString& modell) {
        TFilmpost f;
        f.Nummer = nummer;
        f.Ovning = ovning;
        f.Modell = modell;
        f.Langd = 10'000;
        ut.append(f);
    };
    // The two ranges overlap, so exercises 5 to 8 have a film by each model and the rest of 1 to
    // 12 have one.
    for (quint16 n = 1; n <= 8; ++n)
        film(100 + n, n, QStringLiteral("Nicke"));
    for (quint16 n = 5; n <= 12; ++n)
        film(200 + n, n, QStringLiteral("Lotta"));
    return ut;
}

void bild(const QString& fil, int sida, const QColor& farg) {
    QImage b(sida, sida, QImage::Format_RGB32);
    b.fill(farg);
    // The path is relative to the current directory. A failed assertion only leaves this function,
    // not its caller.
    QDir().mkpath(QStringLiteral("preview"));
    ASSERT_TRUE(b.save(fil, "BMP"));
}

} // namespace

Dialogmiljo::Dialogmiljo() {
    // These globals outlive a test, so each one starts by clearing what the one before may have
    // left.
    Parametrar = {};
    lagemanuell = lageavstangd = uppstartklar = avbrytserie = false;
    miljo.skrivFil(QStringLiteral("ovn.rsd"), kodaOvningar(ovningar()));
    miljo.skrivFil(QStringLiteral("film.rsd"), kodaFilmer(filmer()));
    bild(QStringLiteral("preview/1.bmp"), 110, Qt::red);
    bild(QStringLiteral("preview/2.bmp"), 110, Qt::green);
    bild(QStringLiteral("preview/3.bmp"), 55, Qt::blue);
}

Dialogmiljo::~Dialogmiljo() {
    // The dialog goes first, while the fakes and the temporary directory it worked with still
    // exist.
    d.reset();
}

void Dialogmiljo::lagra(const QMap<QString, QString>& andringar) {
    miljo.lagraInstallningar(
        aterkommandeAnvandare({{"antalpergang", "2"}, {"keykontroll", "0"}, {"Nuvarandeovning", "7"}}),
        andringar);
}

void Dialogmiljo::oppna(const QMap<QString, QString>& andringar) {
    // The settings must be on disk before they are loaded, and loaded before the dialog is built
    // from them.
    lagra(andringar);
    SkapaGlobala();
    LasInstallningar();
    oppnaIgen();
}

void Dialogmiljo::oppnaIgen() {
    d = std::make_unique<TConfigform>();
    d->show();
}

QString Dialogmiljo::lagrat(const QString& namn) const {
    return miljo.lagrat(namn);
}

QByteArray Dialogmiljo::installningsfil() const {
    QFile f(miljo.installningsfil());
    // A file that cannot be opened gives an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QList<TOvningspost> Dialogmiljo::lagradeOvningar() const {
    return avkodaOvningar(miljo.lasFil(QStringLiteral("ovn.rsd")));
}

QStringList Dialogmiljo::rader(const QListWidget* lista) {
    QStringList ut;
    for (int i = 0; i < lista->count(); ++i)
        ut.append(lista->item(i)->text());
    return ut;
}

QList<bool> Dialogmiljo::markerade(const QListWidget* lista) {
    QList<bool> ut;
    for (int i = 0; i < lista->count(); ++i)
        ut.append(lista->item(i)->checkState() == Qt::Checked);
    return ut;
}

QList<quint16> Dialogmiljo::radnummer() const {
    QList<quint16> ut;
    for (int i = 0; i < d->Ovn->count(); ++i)
        ut.append(d->radnummer(i));
    return ut;
}
