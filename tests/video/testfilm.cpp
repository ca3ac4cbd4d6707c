#include "tests/video/testfilm.h"

#include <QFile>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <cmath>
#include <cstring>

namespace testfilm {

int bildAvNiva(int gra) {
    return static_cast<int>(std::lround((gra - 10) / 9.0));
}

bool skriv(const QString& fil, const Val& val) {
    const AVCodec* kodek = avcodec_find_encoder(AV_CODEC_ID_MPEG1VIDEO);
    if (!kodek)
        return false;
    AVCodecContext* k = avcodec_alloc_context3(kodek);
    AVFrame* ram = av_frame_alloc();
    AVPacket* paket = av_packet_alloc();
    QFile ut(fil);
    bool ok = k && ram && paket && ut.open(QIODevice::WriteOnly | QIODevice::Truncate);
    if (ok) {
        k->width = val.bredd;
        k->height = val.hojd;
        k->time_base = AVRational{1, val.frekvens};
        k->framerate = AVRational{val.frekvens, 1};
        k->pix_fmt = AV_PIX_FMT_YUV420P;
        k->gop_size = 12;
        k->max_b_frames = 2; // reordered frames, as real films have
        k->flags |= AV_CODEC_FLAG_QSCALE;
        k->global_quality = FF_QP2LAMBDA * 2;
        ram->format = k->pix_fmt;
        ram->width = k->width;
        ram->height = k->height;
        ok = avcodec_open2(k, kodek, nullptr) >= 0 && av_frame_get_buffer(ram, 0) >= 0;
    }
    auto tom = [&] {
        while (ok && avcodec_receive_packet(k, paket) == 0) {
            ok = ut.write(reinterpret_cast<const char*>(paket->data), paket->size) == paket->size;
            av_packet_unref(paket);
        }
    };
    for (int i = 0; ok && i < val.bilder; ++i) {
        ok = av_frame_make_writable(ram) >= 0;
        if (!ok)
            break;
        // Studio range: the decoder shows luma 16..235 as 0..255.
        const int luma = static_cast<int>(std::lround(16 + niva(i) * 219.0 / 255.0));
        for (int y = 0; y < val.hojd; ++y)
            memset(ram->data[0] + y * ram->linesize[0], luma, val.bredd);
        for (int y = 0; y < val.hojd / 2; ++y) {
            memset(ram->data[1] + y * ram->linesize[1], 128, val.bredd / 2);
            memset(ram->data[2] + y * ram->linesize[2], 128, val.bredd / 2);
        }
        ram->pts = i;
        ok = avcodec_send_frame(k, ram) >= 0;
        tom();
    }
    if (ok) {
        avcodec_send_frame(k, nullptr);
        tom();
    }
    av_packet_free(&paket);
    av_frame_free(&ram);
    avcodec_free_context(&k);
    return ok;
}

} // namespace testfilm
