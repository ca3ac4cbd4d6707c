// The size of a film's frames: one beyond any video area is refused before a frame of it is held, and
// frames are converted at the size they are drawn, into pictures used again.
#include "platform/rastfel.h"
#include "platform/video/avkodare.h"
#include "platform/video/mpeg2spelare.h"
#include "tests/video/testfilm.h"

#include <QFrame>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Storleksfall {
    int bredd, hojd;
    bool spelas;
};

TEST(Filmstorlek, LargerThanAVideoSurfaceCanShowGivesTheOpeningError) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFrame yta;
    yta.resize(162, 122);
    for (const Storleksfall f : {Storleksfall{4080, 16, true}, {4112, 16, false}, {16, 4112, false}}) {
        SCOPED_TRACE(testing::Message() << f.bredd << "x" << f.hojd);
        testfilm::Val val;
        val.bredd = f.bredd;
        val.hojd = f.hojd;
        val.bilder = 2;
        val.mpeg2 = true;
        const QString fil = dir.filePath(QStringLiteral("%1x%2.m2v").arg(f.bredd).arg(f.hojd));
        ASSERT_TRUE(testfilm::skriv(fil, val));
        Mpeg2Spelare spelare;
        if (f.spelas) {
            spelare.oppna(fil, &yta);
            EXPECT_EQ(spelare.videostorlek(), QSize(f.bredd, f.hojd));
        } else {
            try {
                spelare.oppna(fil, &yta);
                ADD_FAILURE() << "öppnades";
            } catch (const Rastfel& fel) {
                EXPECT_EQ(fel.what(),
                          QStringLiteral("Videofilen %1 innehåller ingen video som kan spelas upp.")
                              .arg(fil)
                              .toStdString());
            }
            EXPECT_EQ(spelare.lage(), Videospelare::Lage::Stangd);
            EXPECT_EQ(yta.findChild<QWidget*>(QStringLiteral("Videobild")), nullptr);
        }
    }
}

TEST(Filmstorlek, TheFrameIsScaledToTheDrawingSizeInAPictureThatIsReused) {
    QTemporaryDir dir;
    const QString fil = dir.filePath(QStringLiteral("1.m1v"));
    ASSERT_TRUE(testfilm::skriv(fil));
    Avkodare avkodare;
    avkodare.oppna(fil);
    QImage bild;
    ASSERT_TRUE(avkodare.nasta(bild, QSize(80, 60)));
    EXPECT_EQ(bild.size(), QSize(80, 60));
    const uchar* minne = bild.constBits();
    ASSERT_TRUE(avkodare.nasta(bild, QSize(80, 60)));
    EXPECT_EQ(bild.constBits(), minne);
    EXPECT_EQ(testfilm::bildAvNiva(qGray(bild.pixel(40, 30))), 1);
    ASSERT_TRUE(avkodare.nasta(bild));
    EXPECT_EQ(bild.size(), QSize(160, 120)) << "without a size: the film's own";
}

} // namespace
