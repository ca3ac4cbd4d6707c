#include "platform/video/mpeg2spelare.h"

#include "core/rastfel.h"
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
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr int kKolangd = Mpeg2Spelare::kHogstAntalBilder - 2;

// The picture that the player draws: a child of the display area that fills its contents. It shows
// one of the player's pictures and hands the one before back when it gets the next.
class Bildyta : public QWidget {
public:
    Bildyta(QWidget* yta, std::function<void()> storlekAndrad)
        : QWidget(yta)
        , storlekAndrad_(std::move(storlekAndrad)) {
        setObjectName(QStringLiteral("Videobild"));
        // Opaque: a new frame repaints only the picture, never the windows beneath it.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        yta->installEventFilter(this);
        folj();
    }

    // The picture shown until now, for the player to use again.
    QImage sattBild(QImage bild) {
        std::swap(bild_, bild);
        update();
        return bild;
    }

    // The size frames are converted at: the film's own where the area is as large give or take its
    // border (drawn sharp as it is, centred, the border covering a pixel or two of its edge), else the
    // area's.
    QSize malFor(QSize film) const {
        const QSize skillnad = film - size();
        if (size().isEmpty() || (std::abs(skillnad.width()) <= kKant && std::abs(skillnad.height()) <= kKant))
            return film;
        return size();
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == parent() && (e->type() == QEvent::Resize || e->type() == QEvent::LayoutRequest))
            folj();
        return false;
    }
    // Frames come at the size they are drawn; one converted before the area changed is scaled.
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
    void folj() {
        const QSize fore = size();
        setGeometry(parentWidget()->contentsRect());
        if (size() != fore && storlekAndrad_)
            storlekAndrad_();
    }

    std::function<void()> storlekAndrad_;
    QImage bild_;
};

} // namespace

struct Mpeg2Spelare::Data {
    // Shared with the decoding thread, under the lock.
    std::mutex las;
    std::condition_variable plats; // a free picture and room in the queue, or the thread is to end
    std::deque<QImage> ko;
    // The pictures frames are converted into, used again and again: the queue, the one being
    // decoded and the one shown take every one of them.
    std::vector<QImage> lediga;
    QSize mal; // the size to convert at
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

    Data() { lediga.resize(kHogstAntalBilder); }

    void avkoda() {
        for (;;) {
            QImage bild;
            QSize storlek;
            {
                std::unique_lock<std::mutex> l(las);
                plats.wait(l, [this] {
                    return sluta || (static_cast<int>(ko.size()) < kKolangd && !lediga.empty());
                });
                if (sluta)
                    return;
                bild = std::move(lediga.back());
                lediga.pop_back();
                storlek = mal;
            }
            const bool ok = avkodare->nasta(bild, storlek);
            std::lock_guard<std::mutex> l(las);
            if (!ok) {
                lediga.push_back(std::move(bild));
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

    QSize malstorlek() const { return bildyta ? bildyta->malFor(videostorlek) : videostorlek; }

    void nyStorlek() {
        std::lock_guard<std::mutex> l(las);
        mal = malstorlek();
    }

    void aterlamna(QImage bild) {
        {
            std::lock_guard<std::mutex> l(las);
            lediga.push_back(std::move(bild));
        }
        plats.notify_one();
    }

    void visa(QImage bild) {
        if (!bildyta) {
            aterlamna(std::move(bild));
            return;
        }
        aterlamna(bildyta->sattBild(std::move(bild)));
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
                if (!ny.isNull())
                    lediga.push_back(std::move(ny)); // passed over: due and overtaken at one tick
                ny = std::move(ko.front());
                ko.pop_front();
                ++bildnummer;
                tagen = true;
            }
            tomt = bildnummer < due && ko.empty() && avkodatSlut;
        }
        if (tagen)
            visa(std::move(ny));
        if (tomt) {
            slut = true;
            lage = Lage::Stoppad;
            timer.stop();
        }
    }
};

Mpeg2Spelare::Mpeg2Spelare()
    : d_(std::make_unique<Data>()) {
    d_->timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&d_->timer, &QTimer::timeout, [this] { d_->tick(); });
}

Mpeg2Spelare::~Mpeg2Spelare() {
    stang();
}

void Mpeg2Spelare::oppna(const QString& fil, QWidget* yta) {
    stang();
    auto avkodare = std::make_unique<Avkodare>();
    avkodare->oppna(fil);
    Data& d = *d_;
    d.videostorlek = avkodare->storlek();
    if (yta) {
        d.bildyta = new Bildyta(yta, [&d] { d.nyStorlek(); });
        d.bildyta->hide();
    }
    d.mal = d.malstorlek();
    // A file counts as video only when its first frame decodes whole; later frames that are damaged
    // are shown as the decoder mends them.
    d.forsta = std::move(d.lediga.back());
    d.lediga.pop_back();
    if (!avkodare->nasta(d.forsta, d.mal) || !avkodare->senasteHel()) {
        d.lediga.push_back(std::move(d.forsta));
        delete d.bildyta.data();
        d.videostorlek = QSize();
        throw Rastfel(QStringLiteral("Videofilen %1 innehåller ingen video som kan spelas upp.").arg(fil));
    }
    d.frekvens = avkodare->bildfrekvens();
    d.avkodare = std::move(avkodare);
    d.lage = Lage::Stoppad;
    d.bildnummer = -1;
    d.slut = false;
    d.arbetare = std::thread([&d] { d.avkoda(); });
}

void Mpeg2Spelare::spela() {
    Data& d = *d_;
    if (d.lage == Lage::Stangd || d.lage == Lage::Spelar)
        return;
    if (d.bildnummer < 0) {
        d.bildnummer = 0;
        QImage forsta = std::move(d.forsta);
        d.visa(std::move(forsta));
    }
    d.startaKlocka();
}

void Mpeg2Spelare::pausa() {
    Data& d = *d_;
    if (d.lage == Lage::Spelar) {
        d.timer.stop();
        d.lage = Lage::Pausad;
    } else if (d.lage == Lage::Pausad) {
        d.startaKlocka();
    }
}

void Mpeg2Spelare::ateruppta() {
    if (d_->lage == Lage::Pausad)
        pausa();
    else
        spela();
}

void Mpeg2Spelare::stoppa() {
    Data& d = *d_;
    if (d.lage == Lage::Spelar || d.lage == Lage::Pausad) {
        d.timer.stop();
        d.lage = Lage::Stoppad;
    }
}

void Mpeg2Spelare::stang() {
    Data& d = *d_;
    d.timer.stop();
    d.stoppaArbetare();
    delete d.bildyta.data();
    d.forsta = QImage();
    // The pictures go with the film: a closed player holds no frame memory.
    d.lediga.clear();
    d.lediga.resize(kHogstAntalBilder);
    d.lage = Lage::Stangd;
    d.bildnummer = -1;
    d.slut = false;
    d.videostorlek = QSize();
}

Videospelare::Lage Mpeg2Spelare::lage() const {
    return d_->lage;
}
int Mpeg2Spelare::bildnummer() const {
    return d_->bildnummer;
}
bool Mpeg2Spelare::vidSlutet() const {
    return d_->slut;
}
double Mpeg2Spelare::bildfrekvens() const {
    return d_->frekvens;
}
QSize Mpeg2Spelare::videostorlek() const {
    return d_->videostorlek;
}
