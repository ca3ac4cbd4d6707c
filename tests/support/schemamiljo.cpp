/*
 * Puts a scheduler of its own on fake services and temporary files. A test first writes settings
 * with lagra and exercises with katalog, then calls starta, which reads the settings and brings
 * the scheduler up.
 */
#include "tests/support/schemamiljo.h"

#include "tests/support/aterkommande.h"

Schemamiljo::Schemamiljo() {
    // These are globals that outlive a test, so without the reset one test's mode would carry over
    // into the next.
    Parametrar = {};
    lagemanuell = lageavstangd = uppstartklar = avbrytserie = false;
    antalmikrotexter = 0;
}

Schemamiljo::~Schemamiljo() {
    schema = nullptr;
    eget_.reset();
}

void Schemamiljo::lagra(const QMap<QString, QString>& andra) {
    // The model name matches the films that katalog writes; andra is applied last and wins over
    // both values.
    miljo.lagraInstallningar(aterkommandeAnvandare({{"signal", "0"}, {"modellnamn", "Nicke"}}), andra);
}

void Schemamiljo::katalog(int antal) {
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

void Schemamiljo::starta() {
    // A repeated start begins afresh: the old scheduler goes first, and only then is the tray it
    // was given reset.
    schema = nullptr;
    eget_.reset();
    falt = {};
    eget_ = std::make_unique<Schemalaggare>(tjanster(), falt, omgivning);
    schema = eget_.get();
    SkapaGlobala();
    LasInstallningar();
    schema->hoppaover = false;
    schema->starta();
    schema->startaAktivitet(0);
    uppstartklar = true;
    schema->aterstallLage();
}

QString Schemamiljo::lagrat(const QString& namn) const {
    return miljo.lagrat(namn);
}
