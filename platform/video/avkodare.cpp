#include "platform/video/avkodare.h"

#include "platform/rastfel.h"

#include <QFileInfo>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <mutex>

namespace {

void tystaLoggen() {
    // Errors reach the program as Rastfel; FFmpeg's own chatter about damaged files is noise.
    static std::once_flag gang;
    std::call_once(gang, [] { av_log_set_level(AV_LOG_FATAL); });
}

} // namespace

struct Avkodare::Data {
    AVFormatContext* format = nullptr;
    AVCodecContext* kodek = nullptr;
    SwsContext* skalare = nullptr;
    AVPacket* paket = nullptr;
    AVFrame* ram = nullptr;
    int strom = -1;
    bool lastSlut = false;  // the demuxer has no more packets; the decoder is being drained
    bool kodekSlut = false; // the decoder has given its last frame
    double frekvens = 25.0;
    bool hel = false;

    ~Data() {
        sws_freeContext(skalare);
        av_frame_free(&ram);
        av_packet_free(&paket);
        avcodec_free_context(&kodek);
        avformat_close_input(&format);
    }
};

Avkodare::Avkodare() = default;
Avkodare::~Avkodare() = default;

void Avkodare::oppna(const QString& fil) {
    tystaLoggen();
    d_.reset();
    const QFileInfo info(fil);
    if (!info.isFile() || !info.isReadable())
        throw Rastfel(QStringLiteral("Videofilen %1 finns inte eller kan inte läsas.").arg(fil));
    const Rastfel ospelbar(
        QStringLiteral("Videofilen %1 innehåller ingen video som kan spelas upp.").arg(fil));

    auto d = std::make_unique<Data>();
    // A plain file name, never a protocol ("http:", "concat:") that a name could look like.
    const QByteArray url = "file:" + QFile::encodeName(info.absoluteFilePath());
    AVDictionary* val = nullptr;
    av_dict_set(&val, "protocol_whitelist", "file", 0);
    const int fel = avformat_open_input(&d->format, url.constData(), nullptr, &val);
    av_dict_free(&val);
    if (fel < 0) {
        d->format = nullptr;
        throw ospelbar;
    }
    if (avformat_find_stream_info(d->format, nullptr) < 0)
        throw ospelbar;
    const AVCodec* kodek = nullptr;
    d->strom = av_find_best_stream(d->format, AVMEDIA_TYPE_VIDEO, -1, -1, &kodek, 0);
    if (d->strom < 0 || !kodek)
        throw ospelbar;
    AVStream* strom = d->format->streams[d->strom];
    d->kodek = avcodec_alloc_context3(kodek);
    if (!d->kodek || avcodec_parameters_to_context(d->kodek, strom->codecpar) < 0)
        throw ospelbar;
    // Small films: one decoding thread keeps the player's share of the machine small.
    d->kodek->thread_count = 1;
    if (avcodec_open2(d->kodek, kodek, nullptr) < 0)
        throw ospelbar;
    d->paket = av_packet_alloc();
    d->ram = av_frame_alloc();
    if (!d->paket || !d->ram)
        throw ospelbar;
    for (unsigned i = 0; i < d->format->nb_streams; ++i) {
        if (static_cast<int>(i) != d->strom)
            d->format->streams[i]->discard = AVDISCARD_ALL;
    }
    const AVRational f = av_guess_frame_rate(d->format, strom, nullptr);
    if (f.num > 0 && f.den > 0) {
        const double v = av_q2d(f);
        if (v >= 1.0 && v <= 120.0)
            d->frekvens = v;
    }
    d_ = std::move(d);
}

bool Avkodare::taEmot() {
    Data& d = *d_;
    while (!d.kodekSlut) {
        const int svar = avcodec_receive_frame(d.kodek, d.ram);
        if (svar == 0) {
            if (d.ram->width > 0 && d.ram->height > 0)
                return true;
            av_frame_unref(d.ram);
            continue;
        }
        if (svar != AVERROR(EAGAIN)) {
            d.kodekSlut = true;
            break;
        }
        if (d.lastSlut) {
            d.kodekSlut = true;
            break;
        }
        const int last = av_read_frame(d.format, d.paket);
        if (last < 0) {
            d.lastSlut = true;
            avcodec_send_packet(d.kodek, nullptr); // drain the frames still held back
            continue;
        }
        if (d.paket->stream_index == d.strom) {
            // A packet that does not decode is passed over; the next one may.
            avcodec_send_packet(d.kodek, d.paket);
        }
        av_packet_unref(d.paket);
    }
    return false;
}

QImage Avkodare::nasta(QSize storlek) {
    if (!d_)
        return {};
    Data& d = *d_;
    while (taEmot()) {
        d.hel = d.ram->decode_error_flags == 0 && !(d.ram->flags & AV_FRAME_FLAG_CORRUPT);
        const int b = d.ram->width;
        const int h = d.ram->height;
        const QSize mal = storlek.isEmpty() ? QSize(b, h) : storlek;
        d.skalare =
            sws_getCachedContext(d.skalare, b, h, static_cast<AVPixelFormat>(d.ram->format), mal.width(),
                                 mal.height(), AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr);
        QImage bild;
        if (d.skalare)
            bild = QImage(mal, QImage::Format_RGB32);
        if (!bild.isNull()) {
            uint8_t* plan[4] = {bild.bits(), nullptr, nullptr, nullptr};
            const int rad[4] = {static_cast<int>(bild.bytesPerLine()), 0, 0, 0};
            if (sws_scale(d.skalare, d.ram->data, d.ram->linesize, 0, h, plan, rad) <= 0)
                bild = QImage();
        }
        av_frame_unref(d.ram);
        // A frame that cannot be converted is passed over like one that does not decode.
        if (!bild.isNull())
            return bild;
    }
    return {};
}

QSize Avkodare::storlek() const {
    return d_ ? QSize(d_->kodek->width, d_->kodek->height) : QSize();
}

bool Avkodare::senasteHel() const {
    return d_ && d_->hel;
}

double Avkodare::bildfrekvens() const {
    return d_ ? d_->frekvens : 0.0;
}
