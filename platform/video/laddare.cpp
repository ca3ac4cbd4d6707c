#include "core/periodtimer.h"
#include "core/rastfel.h"
#include "core/tjanster.h"
#include "platform/video/videospelare.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#ifdef __GLIBC__
#include <malloc.h>
#endif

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

// The module is loaded, by its absolute path from the program's own folder (or from where a test or
// benchmark said it is) and never from the working directory, when a film is to be played, and
// unloaded a while after its last player went: a program waiting in the tray keeps no decoder and
// none of its frame memory after an exercise, and the windows of one series share one loading.
class Modul {
public:
    static Modul& instans() {
        static Modul m;
        return m;
    }

    static constexpr int kSlappMs = 30'000;
    static constexpr int kStorBlock = 128 * 1024; // glibc's own starting thresholds

    void sattReservplats(const QString& fil) { reservplats_ = fil; }

    // The module's player, or nullptr with the reason in fel.
    Videospelare* skapa(QString& fel) {
        slappTimer_.reset();
        if (!skapare_ && !ladda(fel))
            return nullptr;
        ++anvandare_;
        return skapare_();
    }

    void slapp() {
        if (--anvandare_ > 0)
            return;
        Timerfabrik* timers = tjanster().timers;
        if (!timers) {
            avlasta();
            return;
        }
        slappTimer_ = timers->skapa();
        slappTimer_->sattIntervall(kSlappMs);
        slappTimer_->sattHandlare([this] {
            slappTimer_->sattPa(false);
            avlasta();
        });
        slappTimer_->sattPa(true);
    }

private:
    void avlasta() {
        if (anvandare_ > 0 || !skapare_)
            return;
        skapare_ = nullptr;
        bibliotek_.unload();
#ifdef __GLIBC__
        // What the decoder freed goes back to the system, not only to the heap.
        malloc_trim(0);
#endif
    }

    bool ladda(QString& fel) {
#ifdef __GLIBC__
        // A film's frames are blocks of hundreds of kB that live as long as its window. Each such
        // block freed raises glibc's mmap threshold to its size, so from the second window on they
        // come from the decoding thread's arena, whose top neither free nor malloc_trim gives back
        // below the trim threshold raised with it: a fixed threshold maps and unmaps them.
        mallopt(M_MMAP_THRESHOLD, kStorBlock);
        mallopt(M_TRIM_THRESHOLD, kStorBlock);
#endif
        QStringList stallen = {
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("rastino_video"))};
        if (!reservplats_.isEmpty())
            stallen.append(reservplats_);
        QString forsta;
        for (const QString& stalle : stallen) {
            bibliotek_.setFileName(stalle);
            if (!bibliotek_.load()) {
                if (forsta.isEmpty())
                    forsta = bibliotek_.errorString();
                continue;
            }
            skapare_ = reinterpret_cast<Skapare>(bibliotek_.resolve("rastino_skapa_videospelare"));
            if (skapare_)
                return true;
            forsta = bibliotek_.errorString();
            bibliotek_.unload();
        }
        fel = QStringLiteral("Videospelaren kunde inte läsas in: %1").arg(forsta);
        return false;
    }

    QString reservplats_;
    QLibrary bibliotek_;
    Skapare skapare_ = nullptr;
    int anvandare_ = 0;
    std::unique_ptr<Periodtimer> slappTimer_;
};

// The module's player, which gives the module back when it goes.
class Modulspelare : public Videospelare {
public:
    explicit Modulspelare(Videospelare* inre)
        : inre_(inre) {}
    ~Modulspelare() override {
        inre_.reset();
        Modul::instans().slapp();
    }
    void oppna(const QString& fil, QWidget* yta) override { inre_->oppna(fil, yta); }
    void spela() override { inre_->spela(); }
    void pausa() override { inre_->pausa(); }
    void ateruppta() override { inre_->ateruppta(); }
    void stoppa() override { inre_->stoppa(); }
    void stang() override { inre_->stang(); }
    Lage lage() const override { return inre_->lage(); }

private:
    std::unique_ptr<Videospelare> inre_;
};

} // namespace

void sattVideomodulensPlats(const QString& fil) {
    Modul::instans().sattReservplats(QDir(fil).absolutePath());
}

std::unique_ptr<Videospelare> skapaVideospelare() {
    QString fel;
    if (Videospelare* spelare = Modul::instans().skapa(fel))
        return std::make_unique<Modulspelare>(spelare);
    return std::make_unique<UtanModul>(fel);
}
