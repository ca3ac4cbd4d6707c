/*
 * Encodes a sequence of pictures to MPEG-1 video and gathers the stream in memory. The constructor
 * opens the encoder and sets up one frame and one packet that are reused throughout. Each lagg
 * converts a picture into the frame, sends it and lets tomma move finished packets to the stream.
 * Call avsluta once, after the last lagg, because a flushed encoder takes no more frames.
 */
#include "mpegkodare.h"

#include <stdexcept>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/opt.h>
}

namespace {

constexpr int kKvantiserare = 4;

[[noreturn]] void avfel(const char* vad, int kod) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(kod, text, sizeof text);
    throw std::runtime_error(std::string("MPEG-1-kodaren: ") + vad + ": " + text);
}

} // namespace

// nasta is the timestamp of the next frame, counted in units of the encoder's time_base.
struct Mpegkodare::Data {
    AVCodecContext* ctx = nullptr;
    AVFrame* bild = nullptr;
    AVPacket* paket = nullptr;
    QByteArray strom;
    qint64 nasta = 0;
};

Mpegkodare::Mpegkodare(int bredd, int hojd)
    : d_(std::make_unique<Data>()) {
    const AVCodec* kodek = avcodec_find_encoder(AV_CODEC_ID_MPEG1VIDEO);
    if (!kodek) {
        throw std::runtime_error("MPEG-1-kodaren saknas i libavcodec");
    }
    d_->ctx = avcodec_alloc_context3(kodek);
    d_->bild = av_frame_alloc();
    d_->paket = av_packet_alloc();
    if (!d_->ctx || !d_->bild || !d_->paket) {
        throw std::runtime_error("MPEG-1-kodaren: slut på minne");
    }
    AVCodecContext* c = d_->ctx;
    c->width = bredd;
    c->height = hojd;
    c->pix_fmt = AV_PIX_FMT_YUV420P;
    // One tick is one frame, so timestamp 50 lies at 2 seconds.
    c->time_base = AVRational{1, 25};
    c->framerate = AVRational{25, 1};
    c->sample_aspect_ratio = AVRational{1, 1};
    c->gop_size = 25;
    // Without B-frames the packets come out in display order and can be appended as they arrive.
    c->max_b_frames = 0;
    c->thread_count = 1;
    c->flags |= AV_CODEC_FLAG_QSCALE | AV_CODEC_FLAG_BITEXACT;
    // The encoder wants the quantiser in lambda units: 4 * 118 = 472.
    c->global_quality = FF_QP2LAMBDA * kKvantiserare;
    if (const int r = avcodec_open2(c, kodek, nullptr); r < 0) {
        avfel("kunde inte öppnas", r);
    }
    // Format and size must be set before the buffer is requested, since the planes are sized from
    // them. Rows may be padded, which is why linesize is passed on to tillYuv420.
    d_->bild->format = c->pix_fmt;
    d_->bild->width = bredd;
    d_->bild->height = hojd;
    if (const int r = av_frame_get_buffer(d_->bild, 0); r < 0) {
        avfel("bildbuffert", r);
    }
}

Mpegkodare::~Mpegkodare() {
    av_packet_free(&d_->paket);
    av_frame_free(&d_->bild);
    avcodec_free_context(&d_->ctx);
}

// The picture must have the size given to the constructor, because tillYuv420 goes by the
// picture's own width and height.
void Mpegkodare::lagg(const QImage& bild) {
    AVFrame* f = d_->bild;
    // The encoder may still hold a reference to the previous picture's buffer; this gives the
    // frame a buffer of its own before it is overwritten.
    if (const int r = av_frame_make_writable(f); r < 0) {
        avfel("bildbuffert", r);
    }
    tillYuv420(bild, f->data[0], f->linesize[0], f->data[1], f->linesize[1], f->data[2], f->linesize[2]);
    f->pts = d_->nasta++;
    f->quality = d_->ctx->global_quality;
    // Leaves the frame type to the encoder, so that gop_size decides where keyframes fall.
    f->pict_type = AV_PICTURE_TYPE_NONE;
    if (const int r = avcodec_send_frame(d_->ctx, f); r < 0) {
        avfel("kodning", r);
    }
    tomma(false);
}

// EAGAIN means the encoder wants more input and is the normal way out after a frame. End of stream
// is expected only while flushing; otherwise it is thrown as an error.
void Mpegkodare::tomma(bool sista) {
    for (;;) {
        const int r = avcodec_receive_packet(d_->ctx, d_->paket);
        if (r == AVERROR(EAGAIN) || (sista && r == AVERROR_EOF)) {
            return;
        }
        if (r < 0) {
            avfel("kodning", r);
        }
        d_->strom.append(reinterpret_cast<const char*>(d_->paket->data), d_->paket->size);
        av_packet_unref(d_->paket);
    }
}

QByteArray Mpegkodare::avsluta() {
    // A null frame tells the encoder to hand over what it still holds.
    if (const int r = avcodec_send_frame(d_->ctx, nullptr); r < 0) {
        avfel("avslutning", r);
    }
    tomma(true);
    // The length is given because the code starts with zero bytes, which would otherwise end the
    // string at once.
    d_->strom.append("\x00\x00\x01\xb7", 4);
    return d_->strom;
}

void tillYuv420(const QImage& bild, quint8* y, int ySteg, quint8* u, int uSteg, quint8* v, int vSteg) {
    const QImage rgb =
        bild.format() == QImage::Format_RGB32 ? bild : bild.convertToFormat(QImage::Format_RGB32);
    const int w = rgb.width(), h = rgb.height();
    for (int rad = 0; rad < h; ++rad) {
        const QRgb* p = reinterpret_cast<const QRgb*>(rgb.constScanLine(rad));
        quint8* ut = y + static_cast<ptrdiff_t>(rad) * ySteg;
        for (int x = 0; x < w; ++x) {
            const int r = qRed(p[x]), g = qGreen(p[x]), b = qBlue(p[x]);
            // White gives (220 * 255 + 128) >> 8 = 219, plus 16 is 235; black gives 16.
            ut[x] = static_cast<quint8>(((66 * r + 129 * g + 25 * b + 128) >> 8) + 16);
        }
    }
    // Each chroma sample covers 2x2 pixels, rounded up for odd sizes: with 5 rows there are 3
    // chroma rows, and the last reads row 4 twice.
    for (int rad = 0; rad < (h + 1) / 2; ++rad) {
        const QRgb* a = reinterpret_cast<const QRgb*>(rgb.constScanLine(2 * rad));
        const QRgb* b2 = reinterpret_cast<const QRgb*>(rgb.constScanLine(std::min(2 * rad + 1, h - 1)));
        quint8* uu = u + static_cast<ptrdiff_t>(rad) * uSteg;
        quint8* vv = v + static_cast<ptrdiff_t>(rad) * vSteg;
        for (int x = 0; x < (w + 1) / 2; ++x) {
            const int x1 = 2 * x, x2 = std::min(2 * x + 1, w - 1);
            const int r = qRed(a[x1]) + qRed(a[x2]) + qRed(b2[x1]) + qRed(b2[x2]);
            const int g = qGreen(a[x1]) + qGreen(a[x2]) + qGreen(b2[x1]) + qGreen(b2[x2]);
            const int bl = qBlue(a[x1]) + qBlue(a[x2]) + qBlue(b2[x1]) + qBlue(b2[x2]);
            // The sums are four pixels: the shift by 10 is the average and the >> 8 together.
            uu[x] = static_cast<quint8>(((-38 * r - 74 * g + 112 * bl + 512) >> 10) + 128);
            // The weights add up to zero, so any grey gives 128. Pure red has r = 1020, which
            // gives 112 + 128 = 240.
            vv[x] = static_cast<quint8>(((112 * r - 94 * g - 18 * bl + 512) >> 10) + 128);
        }
    }
}
