/*
 * Draws frames, encodes them with libavcodec and returns the elementary stream as bytes, or an
 * empty array on failure. The encoding function is the core: one caller writes its result to a
 * file, another joins parts of two results into a film that changes size. A frame's number travels
 * as a grey level through luma, encoder and decoder, and is turned back into a number from the
 * grey on screen.
 */
#include "tests/video/testfilm.h"

#include <QFile>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace testfilm {

namespace {

// The limb hangs from (ax, ay) and is 0.45 of the height long, 54 for a height of 120, so the
// division by its squared length needs a height above zero.
void ritaRorelse(AVFrame* ram, const Val& val, int i) {
    const double t = static_cast<double>(i) / val.frekvens;
    const double vinkel = std::sin(t * 2.0) * 1.2;
    const double ax = val.bredd / 2.0;
    const double ay = val.hojd * 0.3;
    const double bx = ax + std::sin(vinkel) * val.hojd * 0.45;
    const double by = ay + std::cos(vinkel) * val.hojd * 0.45;
    // The pattern is a product of a column term and a row term, so the column sines are worked out
    // once a frame. It stays within 60 ± 40, which fits a byte.
    std::vector<double> sx(val.bredd);
    for (int x = 0; x < val.bredd; ++x)
        sx[x] = 40 * std::sin((x + 2 * i) * 0.09);
    for (int y = 0; y < val.hojd; ++y) {
        uint8_t* rad = ram->data[0] + y * ram->linesize[0];
        const double cy = std::cos((y - i) * 0.07);
        for (int x = 0; x < val.bredd; ++x) {
            int v = 60 + static_cast<int>(sx[x] * cy);
            // Distance from the swinging limb, a segment from (ax, ay) to (bx, by).
            const double dx = bx - ax, dy = by - ay;
            // u is the place of the nearest point along the limb, held to 0..1 so that the ends
            // are round. Comparing squares, 64 for a radius of 8, spares a root.
            const double u = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
            const double ex = ax + u * dx - x, ey = ay + u * dy - y;
            if (ex * ex + ey * ey < 64.0)
                v = 220;
            rad[x] = static_cast<uint8_t>(v);
        }
    }
    for (int y = 0; y < (val.hojd + 1) / 2; ++y) {
        for (int x = 0; x < (val.bredd + 1) / 2; ++x) {
            ram->data[1][y * ram->linesize[1] + x] = static_cast<uint8_t>(128 + 20 * std::sin((x + i) * 0.1));
            ram->data[2][y * ram->linesize[2] + x] = static_cast<uint8_t>(128 + 20 * std::cos((y + i) * 0.1));
        }
    }
}

} // namespace

// Inverts niva for frames 0..26 and bears an error of 4 levels: frame 10 has level 100, and
// 96..104 all give 10. Levels repeat after 27 frames, so frame 27 reads as 0.
int bildAvNiva(int gra) {
    return static_cast<int>(std::lround((gra - 10) / 9.0));
}

QByteArray koda(const Val& val) {
    av_log_set_level(AV_LOG_ERROR); // the encoder's warnings about clipped coefficients are noise here
    const AVCodec* kodek = avcodec_find_encoder(val.mpeg2 ? AV_CODEC_ID_MPEG2VIDEO : AV_CODEC_ID_MPEG1VIDEO);
    if (!kodek)
        return {};
    AVCodecContext* k = avcodec_alloc_context3(kodek);
    AVFrame* ram = av_frame_alloc();
    AVPacket* paket = av_packet_alloc();
    QByteArray ut;
    bool ok = k && ram && paket;
    if (ok) {
        k->width = val.bredd;
        k->height = val.hojd;
        k->time_base = AVRational{1, val.frekvens};
        k->framerate = AVRational{val.frekvens, 1};
        k->pix_fmt = AV_PIX_FMT_YUV420P;
        k->gop_size = 12;
        k->max_b_frames = 2; // reordered frames, as real films have
        // A fixed, fine quantiser keeps the greys, 9 levels apart, from running into each other.
        k->flags |= AV_CODEC_FLAG_QSCALE;
        k->global_quality = FF_QP2LAMBDA * 2;
        if (val.mpeg2)
            k->strict_std_compliance = FF_COMPLIANCE_UNOFFICIAL; // sizes beyond the levels
        ram->format = k->pix_fmt;
        ram->width = k->width;
        ram->height = k->height;
        ok = avcodec_open2(k, kodek, nullptr) >= 0 && av_frame_get_buffer(ram, 0) >= 0;
    }
    // Receiving ends when the encoder wants more input or is drained.
    auto tom = [&] {
        while (ok && avcodec_receive_packet(k, paket) == 0) {
            ut.append(reinterpret_cast<const char*>(paket->data), paket->size);
            av_packet_unref(paket);
        }
    };
    for (int i = 0; ok && i < val.bilder; ++i) {
        // The encoder may still hold the last frame's buffer while it reorders; drawing into it
        // would alter that frame.
        ok = av_frame_make_writable(ram) >= 0;
        if (!ok)
            break;
        if (val.rorelse) {
            ritaRorelse(ram, val, i);
        } else {
            // Studio range: the decoder shows luma 16..235 as 0..255.
            const int luma = static_cast<int>(std::lround(16 + niva(val.forsta + i) * 219.0 / 255.0));
            for (int y = 0; y < val.hojd; ++y)
                memset(ram->data[0] + y * ram->linesize[0], luma, val.bredd);
            for (int y = 0; y < (val.hojd + 1) / 2; ++y) {
                memset(ram->data[1] + y * ram->linesize[1], 128, (val.bredd + 1) / 2);
                memset(ram->data[2] + y * ram->linesize[2], 128, (val.bredd + 1) / 2);
            }
        }
        ram->pts = i;
        ok = avcodec_send_frame(k, ram) >= 0;
        tom();
    }
    // A null frame makes the encoder give up the frames it held back for reordering; without it
    // the film would lose its end.
    if (ok) {
        avcodec_send_frame(k, nullptr);
        tom();
    }
    av_packet_free(&paket);
    av_frame_free(&ram);
    avcodec_free_context(&k);
    return ok ? ut : QByteArray();
}

bool skriv(const QString& fil, const Val& val) {
    const QByteArray film = koda(val);
    QFile ut(fil);
    return !film.isEmpty() && ut.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           ut.write(film) == film.size();
}

QByteArray storleksbyte(const Storleksbyte& val) {
    // The start code of a picture. The length is given because the bytes contain zeros, which
    // would end a plain C string.
    static const QByteArray kBildkod("\0\0\1\0", 4);
    Val forsta;
    forsta.bredd = val.forstaBredd;
    forsta.hojd = val.forstaHojd;
    // The second picture is there only to show where the first one ends.
    forsta.bilder = 2;
    const QByteArray a = koda(forsta);
    Val andra;
    andra.bredd = val.andraBredd;
    andra.hojd = val.andraHojd;
    // Even when no frame is wanted one is encoded, since the headers are cut from its stream.
    andra.bilder = std::max(val.bilder, 1);
    andra.forsta = 1;
    const QByteArray b = koda(andra);
    const qsizetype bild = a.indexOf(kBildkod);
    const qsizetype nasta = a.indexOf(kBildkod, bild + 4);
    if (bild < 0 || nasta < 0 || b.indexOf(kBildkod) < 0)
        return {};
    // The second sequence header with its group header and, unless there are frames, nothing more.
    return a.left(val.forstaBild ? bild + (nasta - bild) / 2 : bild) +
           (val.bilder > 0 ? b : b.left(b.indexOf(kBildkod)));
}

} // namespace testfilm
