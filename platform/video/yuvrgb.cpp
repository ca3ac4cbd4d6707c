#include "platform/video/yuvrgb.h"

#include <algorithm>
#include <cstdint>

namespace {

inline uint32_t klipp(int v) {
    return static_cast<uint32_t>(std::clamp(v, 0, 255));
}

// The chroma terms of one sample, with the rounding of the >> 8 folded in.
struct Kroma {
    int r, g, b;
};
inline Kroma kroma(uint8_t u8, uint8_t v8) {
    const int u = u8 - 128, v = v8 - 128;
    return {409 * v + 128, -100 * u - 208 * v + 128, 516 * u + 128};
}
inline QRgb rgb(uint8_t y, Kroma k) {
    const int c = 298 * (y - 16);
    return 0xff000000u | klipp((c + k.r) >> 8) << 16 | klipp((c + k.g) >> 8) << 8 | klipp((c + k.b) >> 8);
}

} // namespace

bool Yuvomvandlare::omvandla(const Yuvbild& f, QImage& bild, QSize mal) {
    const int kb = f.bredd, kh = f.hojd;
    if (kb <= 0 || kh <= 0 || !f.y || !f.u || !f.v || f.kromaBredd <= 0 || f.kromaHojd <= 0 ||
        f.radlangd < kb || f.planhojd < kh)
        return false;
    if (mal.isEmpty())
        mal = QSize(kb, kh);
    if (bild.size() != mal || bild.format() != QImage::Format_RGB32)
        bild = QImage(mal, QImage::Format_RGB32);
    if (bild.isNull())
        return false;
    const auto kromarad = [&](int ky) {
        return static_cast<size_t>(static_cast<long long>(ky) * f.kromaHojd / f.planhojd) * f.kromaBredd;
    };

    // The frame's own size with chroma at half the width (4:2:0 and 4:2:2, as the films are), which
    // is the case of every frame drawn: the chroma terms of a row spread out to one a picture once
    // for the rows that share them, so that the loop over the pictures is plain arithmetic the
    // compiler turns into vector instructions.
    if (mal == QSize(kb, kh) && 2 * f.kromaBredd == f.radlangd) {
        // Rounded up to pairs: an odd width's last picture has a chroma sample of its own.
        const size_t par = static_cast<size_t>(kb + 1) / 2 * 2;
        radR_.resize(par);
        radG_.resize(par);
        radB_.resize(par);
        int* const rr = radR_.data();
        int* const rg = radG_.data();
        int* const rb = radB_.data();
        size_t utspridd = SIZE_MAX;
        for (int y = 0; y < kh; ++y) {
            const size_t kr = kromarad(y);
            if (kr != utspridd) {
                const uint8_t* ur = f.u + kr;
                const uint8_t* vr = f.v + kr;
                for (int i = 0; i < (kb + 1) / 2; ++i) {
                    const Kroma k = kroma(ur[i], vr[i]);
                    rr[2 * i] = rr[2 * i + 1] = k.r;
                    rg[2 * i] = rg[2 * i + 1] = k.g;
                    rb[2 * i] = rb[2 * i + 1] = k.b;
                }
                utspridd = kr;
            }
            const uint8_t* yr = f.y + static_cast<size_t>(y) * f.radlangd;
            auto* ut = reinterpret_cast<QRgb*>(bild.scanLine(y));
            for (int x = 0; x < kb; ++x) {
                const int c = 298 * (yr[x] - 16);
                ut[x] = 0xff000000u | klipp((c + rr[x]) >> 8) << 16 | klipp((c + rg[x]) >> 8) << 8 |
                        klipp((c + rb[x]) >> 8);
            }
        }
        return true;
    }

    if (kartlagd_ != mal || kartkalla_ != QSize(kb, kh) || kartkroma_ != f.kromaBredd) {
        kolumner_.resize(static_cast<size_t>(mal.width()));
        kromakolumner_.resize(static_cast<size_t>(mal.width()));
        for (int x = 0; x < mal.width(); ++x) {
            kolumner_[x] = static_cast<int>((2LL * x + 1) * kb / (2LL * mal.width()));
            kromakolumner_[x] =
                static_cast<int>(static_cast<long long>(kolumner_[x]) * f.kromaBredd / f.radlangd);
        }
        kartlagd_ = mal;
        kartkalla_ = QSize(kb, kh);
        kartkroma_ = f.kromaBredd;
    }
    for (int y = 0; y < mal.height(); ++y) {
        const int ky = static_cast<int>((2LL * y + 1) * kh / (2LL * mal.height()));
        const uint8_t* yr = f.y + static_cast<size_t>(ky) * f.radlangd;
        const uint8_t* ur = f.u + kromarad(ky);
        const uint8_t* vr = f.v + kromarad(ky);
        auto* ut = reinterpret_cast<QRgb*>(bild.scanLine(y));
        for (int x = 0; x < mal.width(); ++x)
            ut[x] = rgb(yr[kolumner_[x]], kroma(ur[kromakolumner_[x]], vr[kromakolumner_[x]]));
    }
    return true;
}
