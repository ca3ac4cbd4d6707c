#include "platform/rastfel.h"
#include "platform/video/videospelare.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace {

using Skapare = Videospelare* (*)();

// Stands in for the player when the video module cannot be loaded: every film reports the error,
// so the exercise window shows its video message and can be closed.
class UtanModul : public Videospelare {
public:
    explicit UtanModul(QString fel)
        : fel_(std::move(fel)) {}
    void oppna(const QString&, QWidget*) override { throw Rastfel(fel_); }
    void spela() override {}
    void pausa() override {}
    void ateruppta() override {}
    void stoppa() override {}
    void stang() override {}
    Lage lage() const override { return Lage::Stangd; }

private:
    QString fel_;
};

struct Modul {
    Skapare skapare = nullptr;
    QString fel;
};

// Loaded once, from the program's own folder (or, in the build tree, where the build put it) by its
// absolute path: never from the working directory.
const Modul& modul() {
    static const Modul m = [] {
        Modul ut;
        QStringList stallen = {
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("rastino_video"))};
#ifdef RASTINO_VIDEOMODUL_BYGG
        stallen.append(QStringLiteral(RASTINO_VIDEOMODUL_BYGG));
#endif
        for (const QString& stalle : stallen) {
            QLibrary bibliotek(stalle);
            if (!bibliotek.load()) {
                if (ut.fel.isEmpty())
                    ut.fel = bibliotek.errorString();
                continue;
            }
            ut.skapare = reinterpret_cast<Skapare>(bibliotek.resolve("rastino_skapa_videospelare"));
            if (ut.skapare)
                return ut;
            ut.fel = bibliotek.errorString();
        }
        ut.fel = QStringLiteral("Videospelaren kunde inte läsas in: %1").arg(ut.fel);
        return ut;
    }();
    return m;
}

} // namespace

std::unique_ptr<Videospelare> skapaVideospelare() {
    const Modul& m = modul();
    if (m.skapare)
        return std::unique_ptr<Videospelare>(m.skapare());
    return std::make_unique<UtanModul>(m.fel);
}
