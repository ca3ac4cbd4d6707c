#include "platform/video/avkodare.h"

#include "core/rastfel.h"
#include "platform/video/yuvrgb.h"

#include <QFile>
#include <QFileInfo>

extern "C" {
#include <mpeg2dec/mpeg2.h>
}

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr qint64 kBit = 64 * 1024;
// The first picture is looked for this far into the file, no further.
constexpr size_t kLangstTillForstaBilden = 32u << 20;

enum : uint8_t {
    kBildkod = 0x00,
    kForstaSkiva = 0x01,
    kSistaSkiva = 0xAF,
    kAnvandardata = 0xB2,
    kSekvenskod = 0xB3,
    kTillagg = 0xB5,
    kSlutkod = 0xB7,
};

struct Forstabild {
    bool hel = false;
    QSize storlek;
};

// Reads the stream's start codes up to the end of its first picture: the size of the sequence (with
// the MPEG-2 extension's high bits) and whether the picture is whole: slices, ended by the next start
// code. A file cut inside its first picture is no film.
Forstabild lasForstaBilden(QFile& fil) {
    Forstabild svar;
    std::vector<uint8_t> d;
    size_t i = 0;
    bool filslut = false;
    // At least n bytes from position p, reading on as needed.
    const auto har = [&](size_t p, size_t n) {
        while (d.size() < p + n && !filslut && d.size() < kLangstTillForstaBilden) {
            const size_t fore = d.size();
            d.resize(fore + kBit);
            const qint64 last = fil.read(reinterpret_cast<char*>(d.data() + fore), kBit);
            d.resize(fore + static_cast<size_t>(std::max<qint64>(last, 0)));
            filslut = last <= 0;
        }
        return d.size() >= p + n;
    };
    enum { ForeSekvens, ForeBild, IBild } fas = ForeSekvens;
    bool skivor = false;
    for (;;) {
        // The next start code 00 00 01 xx.
        while (har(i, 4) && !(d[i] == 0 && d[i + 1] == 0 && d[i + 2] == 1))
            ++i;
        if (!har(i, 4))
            return svar;
        const uint8_t kod = d[i + 3];
        const size_t p = i + 4;
        i = p;
        if (fas != IBild && kod == kSekvenskod) {
            // A later header before the first picture is the one that picture belongs to.
            if (!har(p, 3))
                return svar;
            svar.storlek = QSize(d[p] << 4 | d[p + 1] >> 4, (d[p + 1] & 0x0f) << 8 | d[p + 2]);
            fas = ForeBild;
        } else if (fas == ForeBild) {
            if (kod == kTillagg && har(p, 3) && d[p] >> 4 == 1) { // the sequence extension
                const int h = (d[p + 1] & 1) << 1 | d[p + 2] >> 7;
                const int v = (d[p + 2] >> 5) & 3;
                svar.storlek = QSize(h << 12 | svar.storlek.width(), v << 12 | svar.storlek.height());
            } else if (kod == kBildkod) {
                fas = IBild;
            }
        } else if (kod >= kForstaSkiva && kod <= kSistaSkiva) {
            skivor = true;
        } else if (kod != kTillagg && kod != kAnvandardata) {
            svar.hel = skivor;
            return svar;
        }
    }
}

} // namespace

struct Avkodare::Data {
    QFile fil;
    mpeg2dec_t* avkodare = nullptr;
    const mpeg2_info_t* info = nullptr;
    std::vector<uint8_t> buffert = std::vector<uint8_t>(kBit);
    bool slutMatat = false; // the end code after the file's last byte has been given
    bool stopp = false;     // a later sequence that is too large: the film ends there
    // The decoder's frame buffers belong to the sequence in force: it frees them when a sequence ends
    // and makes new ones at the next sequence's first picture. Until then a frame it reports to display
    // is of a sequence that is gone (freed memory, other sizes), so it is never converted.
    bool bildISekvensen = false;
    bool hel = false;
    QSize storlek;
    double frekvens = 25.0;
    Yuvomvandlare omvandlare;

    ~Data() {
        if (avkodare)
            mpeg2_close(avkodare);
    }

    bool omvandla(const mpeg2_sequence_t& s, const mpeg2_fbuf_t& f, QImage& bild, QSize mal) {
        Yuvbild yuv;
        yuv.y = f.buf[0];
        yuv.u = f.buf[1];
        yuv.v = f.buf[2];
        yuv.bredd = static_cast<int>(s.picture_width);
        yuv.hojd = static_cast<int>(s.picture_height);
        yuv.radlangd = static_cast<int>(s.width);
        yuv.planhojd = static_cast<int>(s.height);
        yuv.kromaBredd = static_cast<int>(s.chroma_width);
        yuv.kromaHojd = static_cast<int>(s.chroma_height);
        return omvandlare.omvandla(yuv, bild, mal);
    }
};

Avkodare::Avkodare() = default;
Avkodare::~Avkodare() = default;

void Avkodare::oppna(const QString& fil) {
    d_.reset();
    const QFileInfo info(fil);
    if (!info.isFile() || !info.isReadable())
        throw Rastfel(QStringLiteral("Videofilen %1 finns inte eller kan inte läsas.").arg(fil));
    const Rastfel ospelbar(
        QStringLiteral("Videofilen %1 innehåller ingen video som kan spelas upp.").arg(fil));

    auto d = std::make_unique<Data>();
    d->fil.setFileName(info.absoluteFilePath());
    if (!d->fil.open(QIODevice::ReadOnly))
        throw Rastfel(QStringLiteral("Videofilen %1 finns inte eller kan inte läsas.").arg(fil));
    const Forstabild forsta = lasForstaBilden(d->fil);
    const QSize s = forsta.storlek;
    if (s.isEmpty() || s.width() > kStorstaSida || s.height() > kStorstaSida || !d->fil.seek(0))
        throw ospelbar;
    d->avkodare = mpeg2_init();
    if (!d->avkodare)
        throw ospelbar;
    d->info = mpeg2_info(d->avkodare);
    d->hel = forsta.hel;
    d->storlek = s;
    d_ = std::move(d);
}

bool Avkodare::nasta(QImage& bild, QSize storlek) {
    if (!d_ || d_->stopp)
        return false;
    Data& d = *d_;
    for (;;) {
        const mpeg2_state_t tillstand = mpeg2_parse(d.avkodare);
        switch (tillstand) {
        case STATE_BUFFER: {
            if (d.slutMatat)
                return false;
            uint8_t* b = d.buffert.data();
            const qint64 last = d.fil.read(reinterpret_cast<char*>(b), kBit);
            if (last > 0) {
                mpeg2_buffer(d.avkodare, b, b + last);
            } else {
                // The end code brings out the frame that the decoder still holds back.
                const uint8_t slut[] = {0, 0, 1, kSlutkod};
                std::memcpy(b, slut, sizeof slut);
                mpeg2_buffer(d.avkodare, b, b + sizeof slut);
                d.slutMatat = true;
            }
            break;
        }
        case STATE_SEQUENCE: {
            // A new sequence, which may be of another size: the film goes on at that size, its frames
            // converted at the size asked (at their own when none is).
            d.bildISekvensen = false;
            const mpeg2_sequence_t* s = d.info->sequence;
            if (!s || s->picture_width > static_cast<unsigned>(kStorstaSida) ||
                s->picture_height > static_cast<unsigned>(kStorstaSida)) {
                d.stopp = true;
                return false;
            }
            if (s->frame_period > 0) {
                const double f = 27'000'000.0 / s->frame_period;
                if (f >= 1.0 && f <= 120.0)
                    d.frekvens = f;
            }
            break;
        }
        case STATE_PICTURE:
            d.bildISekvensen = true;
            break;
        case STATE_SLICE:
        case STATE_END:
        case STATE_INVALID_END: {
            // A frame that cannot be converted is passed over like one that does not decode.
            const bool visad = d.bildISekvensen && d.info->display_fbuf && d.info->sequence &&
                               d.omvandla(*d.info->sequence, *d.info->display_fbuf, bild, storlek);
            // The sequence ends here (the end code, or a header of another size): the decoder lets go
            // of its buffers at the next call.
            if (tillstand != STATE_SLICE)
                d.bildISekvensen = false;
            if (visad)
                return true;
            break;
        }
        default:
            break;
        }
    }
}

QSize Avkodare::storlek() const {
    return d_ ? d_->storlek : QSize();
}

bool Avkodare::senasteHel() const {
    return d_ && d_->hel;
}

double Avkodare::bildfrekvens() const {
    return d_ ? d_->frekvens : 0.0;
}
