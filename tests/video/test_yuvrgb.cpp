// The conversion of decoded frames to pictures: BT.601 studio range, chroma shared by the pictures it
// covers, the plane's row length apart from the width shown, and nearest-sample scaling.
#include "platform/video/yuvrgb.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// A frame with 4:2:0 chroma whose luma rows are radlangd bytes.
struct Plan {
    int bredd, hojd, radlangd, planhojd;
    std::vector<uint8_t> y, u, v;

    // rad must be even and no less than b rounded up to even, since a chroma row is rad / 2 bytes.
    // The height is rounded up to even so that an odd last row has chroma too: 3 rows give a plane
    // of 4 and, with rad 8, 8 bytes in u and in v. planhojd sizes y and u, and u sizes v, so the
    // members must stay declared in this order.
    Plan(int b, int h, int rad)
        : bredd(b)
        , hojd(h)
        , radlangd(rad)
        , planhojd((h + 1) / 2 * 2)
        , y(static_cast<size_t>(rad * planhojd))
        , u(static_cast<size_t>(rad / 2 * planhojd / 2))
        , v(u.size()) {}

    // The pointers lead into this Plan's vectors, so it must outlive the frame returned and its
    // vectors must not be resized meanwhile.
    Yuvbild bild() const {
        Yuvbild f;
        f.y = y.data();
        f.u = u.data();
        f.v = v.data();
        f.bredd = bredd;
        f.hojd = hojd;
        f.radlangd = radlangd;
        f.planhojd = planhojd;
        f.kromaBredd = radlangd / 2;
        f.kromaHojd = planhojd / 2;
        return f;
    }
};

struct Fargfall {
    const char* namn;
    uint8_t y, u, v;
    QRgb rgb;
};

// Mid grey, for example: (126 - 16) * 255 / 219 is 128.2 at most, so 128. Green's blue of 1 is
// left by the rounding of its 8-bit samples: about 150.2 from luma less 149.3 from u. The
// comparison is exact, so a change in the conversion's rounding can show here.
TEST(Yuvomvandlare, StudioRangeColoursComeOutAsTheyWereMadeOnEveryPicture) {
    const Fargfall fall[] = {
        {"black", 16, 128, 128, qRgb(0, 0, 0)},
        {"white", 235, 128, 128, qRgb(255, 255, 255)},
        {"mid grey", 126, 128, 128, qRgb(128, 128, 128)},
        {"red", 81, 90, 240, qRgb(255, 0, 0)},
        {"green", 145, 54, 34, qRgb(0, 255, 1)},
        {"blue", 41, 240, 110, qRgb(0, 0, 255)},
        {"below black is clipped", 0, 128, 128, qRgb(0, 0, 0)},
        {"above white is clipped", 255, 128, 128, qRgb(255, 255, 255)},
    };
    for (const Fargfall& f : fall) {
        SCOPED_TRACE(f.namn);
        // An odd width inside a longer row: the last picture has a chroma sample of its own half.
        Plan p(5, 3, 8);
        std::fill(p.y.begin(), p.y.end(), f.y);
        std::fill(p.u.begin(), p.u.end(), f.u);
        std::fill(p.v.begin(), p.v.end(), f.v);
        Yuvomvandlare o;
        QImage bild;
        ASSERT_TRUE(o.omvandla(p.bild(), bild));
        ASSERT_EQ(bild.size(), QSize(5, 3));
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ(bild.pixel(x, y), f.rgb) << x << "," << y;
    }
}

TEST(Yuvomvandlare, EachChromaSampleColoursTheTwoByTwoPicturesItCovers) {
    // A chroma row is 3 bytes here: index 1 is row 0, column 1 (x 2..3, y 0..1) and index 3 is row
    // 1, column 0 (x 0..1, y 2..3). Indexes 2 and 5 are the third column, beyond the width.
    Plan p(4, 4, 6);
    std::fill(p.y.begin(), p.y.end(), 81);
    std::fill(p.u.begin(), p.u.end(), 128);
    std::fill(p.v.begin(), p.v.end(), 128);
    // Red top right, blue bottom left; the padding beyond the width is never read as a picture.
    p.u[1] = 90, p.v[1] = 240;
    p.u[3] = 240, p.v[3] = 110;
    p.u[2] = p.v[2] = p.u[5] = p.v[5] = 0;
    Yuvomvandlare o;
    QImage bild;
    ASSERT_TRUE(o.omvandla(p.bild(), bild));
    // Luma 81 with neutral chroma: (81 - 16) * 255 / 219 is 75.7, so 76 in each channel.
    const QRgb gra = qRgb(76, 76, 76);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const QRgb rgb = bild.pixel(x, y);
            if (x >= 2 && y < 2)
                EXPECT_EQ(qRed(rgb), 255) << x << "," << y;
            else if (x < 2 && y >= 2)
                EXPECT_GT(qBlue(rgb), 180) << x << "," << y;
            else
                EXPECT_EQ(rgb, gra) << x << "," << y;
        }
}

TEST(Yuvomvandlare, AnotherSizeTakesTheNearestSampleOfTheFramesOwnPictures) {
    // Random samples make neighbours differ, so a scaled picture that takes a sample one step off
    // does not match.
    Plan p(6, 4, 8);
    std::mt19937 slump(7);
    for (auto* plan : {&p.y, &p.u, &p.v})
        for (uint8_t& b : *plan)
            b = static_cast<uint8_t>(slump());
    Yuvomvandlare o;
    QImage egen, storre, mindre;
    ASSERT_TRUE(o.omvandla(p.bild(), egen));
    ASSERT_TRUE(o.omvandla(p.bild(), storre, QSize(12, 8)));
    ASSERT_TRUE(o.omvandla(p.bild(), mindre, QSize(3, 2)));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x)
            EXPECT_EQ(storre.pixel(x, y), egen.pixel(x / 2, y / 2)) << x << "," << y;
    // The middle of target column x lies at (x + 0.5) * 2 = 2x + 1, so columns 1, 3 and 5 are
    // taken, not 0, 2 and 4.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(mindre.pixel(x, y), egen.pixel(2 * x + 1, 2 * y + 1)) << x << "," << y;
}

TEST(Yuvomvandlare, APictureOfTheSizeIsUsedAgainAndAnEmptyFrameConvertsNothing) {
    Plan p(6, 4, 8);
    Yuvomvandlare o;
    QImage bild;
    ASSERT_TRUE(o.omvandla(p.bild(), bild));
    const uchar* minne = bild.constBits();
    ASSERT_TRUE(o.omvandla(p.bild(), bild));
    EXPECT_EQ(bild.constBits(), minne);

    // The other fields stay valid, so the zero width alone must cause the refusal.
    Yuvbild tom = p.bild();
    tom.bredd = 0;
    EXPECT_FALSE(o.omvandla(tom, bild));
    Yuvbild utanKroma = p.bild();
    utanKroma.u = nullptr;
    EXPECT_FALSE(o.omvandla(utanKroma, bild));
}

} // namespace
