#include "tests/support/programmiljo.h"

#include "tests/support/aterkommande.h"

Programmiljo::Programmiljo() {
    Parametrar = {};
    lagemanuell = lageavstangd = uppstartklar = avbrytserie = false;
    antalmikrotexter = 0;
}

Programmiljo::~Programmiljo() {
    schema = nullptr;
    mf.reset();
}

void Programmiljo::lagra(const QMap<QString, QString>& andra) {
    miljo.lagraInstallningar(aterkommandeAnvandare({{"signal", "0"}, {"modellnamn", "Nicke"}}), andra);
}

void Programmiljo::katalog(int antal) {
    QList<TOvningspost> ovningar;
    QList<TFilmpost> filmer;
    for (int i = 1; i <= antal; ++i) {
        ovningar.append(TOvningspost{static_cast<quint16>(i), QStringLiteral("Övning %1").arg(i), 1, 1});
        TFilmpost film;
        film.Nummer = static_cast<quint16>(i);
        film.Ovning = static_cast<quint16>(i);
        film.Modell = QStringLiteral("Nicke");
        film.Langd = 10'000;
        filmer.append(film);
    }
    miljo.skrivFil(QStringLiteral("ovn.rsd"), kodaOvningar(ovningar));
    miljo.skrivFil(QStringLiteral("film.rsd"), kodaFilmer(filmer));
}

void Programmiljo::starta() {
    mf = std::make_unique<TMainform>();
    schema = &mf->schema;
    mf->visaPopup = [this](QMenu*) { f.fonster.oppnade.append(QStringLiteral("PopupMenu1")); };
    mf->FormCreate();
}

QString Programmiljo::lagrat(const QString& namn) const {
    return miljo.lagrat(namn);
}
