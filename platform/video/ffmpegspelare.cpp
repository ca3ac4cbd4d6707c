#include "platform/video/ffmpegspelare.h"

#include "platform/rastfel.h"
#include "platform/video/avkodare.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>

namespace {

constexpr int kKolangd = FfmpegSpelare::kHogstAntalBilder - 2;

// The picture that the player draws: a child of the display area that fills its contents.
class Bildyta : public QWidget {
public:
    explicit Bildyta(QWidget* yta)
        : QWidget(yta) {
        setObjectName(QStringLiteral("Videobild"));
        // Opaque: a new frame repaints only the picture, never the windows beneath it.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        yta->installEventFilter(this);
        folj();
    }

    void sattBild(QImage bild) {
        bild_ = std::move(bild);
        update();
    }
    const QImage& bild() const { return bild_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == parent() && (e->type() == QEvent::Resize || e->type() == QEvent::LayoutRequest))
            folj();
        return false;
    }
    // A frame as large as the area, give or take its border, is drawn as it is, centred (the border
    // covers a pixel or two of its edge): sharp, and no scaling at 25 frames a second. Any other
    // area gets the frame scaled to fill it.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        if (bild_.isNull()) {
            p.fillRect(rect(), Qt::black);
            return;
        }
        const QSize skillnad = bild_.size() - size();
        if (std::abs(skillnad.width()) <= kKant && std::abs(skillnad.height()) <= kKant) {
            if (skillnad.width() < 0 || skillnad.height() < 0)
                p.fillRect(rect(), Qt::black);
            p.drawImage(QPoint(-skillnad.width() / 2, -skillnad.height() / 2), bild_);
        } else {
            p.drawImage(rect(), bild_);
        }
    }

private:
    static constexpr int kKant = 4;
    void folj() { setGeometry(parentWidget()->contentsRect()); }

    QImage bild_;
};

} // namespace

struct FfmpegSpelare::Data {
    // Shared with the decoding thread, under the lock.
    std::mutex las;
    std::condition_variable plats; // room in the queue, or the thread is to end
    std::deque<QImage> ko;
    bool sluta = false;
    bool avkodatSlut = false;

    std::unique_ptr<Avkodare> avkodare; // the thread's alone while it runs
    std::thread arbetare;

    // The user-interface thread's.
    QPointer<Bildyta> bildyta;
    QTimer timer;
    QElapsedTimer klocka;
    QImage forsta; // the cued first frame, until it is shown
    Lage lage = Lage::Stangd;
    int bildnummer = -1;
    int basnummer = 0; // the frame shown when the clock last started
    bool slut = false;
    double frekvens = 25.0;
    QSize videostorlek;

    void avkoda() {
        for (;;) {
            {
                std::unique_lock<std::mutex> l(las);
                plats.wait(l, [this] { return sluta || static_cast<int>(ko.size()) < kKolangd; });
                if (sluta)
                    return;
            }
            QImage bild = avkodare->nasta();
            std::lock_guard<std::mutex> l(las);
            if (bild.isNull()) {
                avkodatSlut = true;
                return;
            }
            ko.push_back(std::move(bild));
        }
    }

    void stoppaArbetare() {
        {
            std::lock_guard<std::mutex> l(las);
            sluta = true;
        }
        plats.notify_all();
        if (arbetare.joinable())
            arbetare.join();
        ko.clear();
        sluta = false;
        avkodatSlut = false;
        avkodare.reset();
    }

    void visa(QImage bild) {
        if (!bildyta)
            return;
        bildyta->sattBild(std::move(bild));
        bildyta->show();
    }

    void startaKlocka() {
        lage = Lage::Spelar;
        basnummer = bildnummer;
        klocka.start();
        timer.start(std::max(5, static_cast<int>(std::lround(1000.0 / frekvens))));
    }

    // At each tick the frames that have fallen due since the clock started are taken from the queue;
    // the last of them is shown. Half a frame of slack keeps timer jitter from skipping a frame.
    void tick() {
        if (lage != Lage::Spelar)
            return;
        const int due = basnummer + static_cast<int>(std::floor(klocka.elapsed() * frekvens / 1000.0 + 0.5));
        QImage ny;
        bool tagen = false;
        bool tomt = false;
        {
            std::lock_guard<std::mutex> l(las);
            while (bildnummer < due && !ko.empty()) {
                ny = std::move(ko.front());
                ko.pop_front();
                ++bildnummer;
                tagen = true;
            }
            tomt = bildnummer < due && ko.empty() && avkodatSlut;
        }
        if (tagen) {
            plats.notify_one();
            visa(std::move(ny));
        }
        if (tomt) {
            slut = true;
            lage = Lage::Stoppad;
            timer.stop();
        }
    }
};

FfmpegSpelare::FfmpegSpelare()
    : d_(std::make_unique<Data>()) {
    d_->timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&d_->timer, &QTimer::timeout, [this] { d_->tick(); });
}

FfmpegSpelare::~FfmpegSpelare() {
    stang();
}

void FfmpegSpelare::oppna(const QString& fil, QWidget* yta) {
    stang();
    auto avkodare = std::make_unique<Avkodare>();
    avkodare->oppna(fil);
    Data& d = *d_;
    if (yta) {
        d.bildyta = new Bildyta(yta);
        d.bildyta->hide();
    }
    // A file counts as video only when its first frame decodes whole; later frames that are damaged
    // are shown as the decoder mends them.
    d.forsta = avkodare->nasta();
    if (d.forsta.isNull() || !avkodare->senasteHel()) {
        d.forsta = QImage();
        delete d.bildyta.data();
        throw Rastfel(QStringLiteral("Videofilen %1 innehåller ingen video som kan spelas upp.").arg(fil));
    }
    d.frekvens = avkodare->bildfrekvens();
    d.videostorlek = avkodare->storlek();
    d.avkodare = std::move(avkodare);
    d.lage = Lage::Stoppad;
    d.bildnummer = -1;
    d.slut = false;
    d.arbetare = std::thread([&d] { d.avkoda(); });
}

void FfmpegSpelare::spela() {
    Data& d = *d_;
    if (d.lage == Lage::Stangd || d.lage == Lage::Spelar)
        return;
    if (d.bildnummer < 0) {
        d.bildnummer = 0;
        d.visa(std::move(d.forsta));
        d.forsta = QImage();
    }
    d.startaKlocka();
}

void FfmpegSpelare::pausa() {
    Data& d = *d_;
    if (d.lage == Lage::Spelar) {
        d.timer.stop();
        d.lage = Lage::Pausad;
    } else if (d.lage == Lage::Pausad) {
        d.startaKlocka();
    }
}

void FfmpegSpelare::ateruppta() {
    if (d_->lage == Lage::Pausad)
        pausa();
    else
        spela();
}

void FfmpegSpelare::stoppa() {
    Data& d = *d_;
    if (d.lage == Lage::Spelar || d.lage == Lage::Pausad) {
        d.timer.stop();
        d.lage = Lage::Stoppad;
    }
}

void FfmpegSpelare::stang() {
    Data& d = *d_;
    d.timer.stop();
    d.stoppaArbetare();
    delete d.bildyta.data();
    d.forsta = QImage();
    d.lage = Lage::Stangd;
    d.bildnummer = -1;
    d.slut = false;
    d.videostorlek = QSize();
}

Videospelare::Lage FfmpegSpelare::lage() const {
    return d_->lage;
}
int FfmpegSpelare::bildnummer() const {
    return d_->bildnummer;
}
bool FfmpegSpelare::vidSlutet() const {
    return d_->slut;
}
double FfmpegSpelare::bildfrekvens() const {
    return d_->frekvens;
}
QSize FfmpegSpelare::videostorlek() const {
    return d_->videostorlek;
}
