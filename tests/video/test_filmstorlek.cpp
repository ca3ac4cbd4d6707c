// The size of a film's frames: one beyond any video area is refused before a frame of it is held,
// frames are converted at the size they are drawn, into pictures used again, and a film whose size
// changes mid-stream goes on at the new size with frames of the sequence in force alone.
#include "core/rastfel.h"
#include "platform/video/avkodare.h"
#include "platform/video/mpeg2spelare.h"
#include "tests/video/testfilm.h"

#include <QFile>
#include <QFrame>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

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

struct Storleksbytesfall {
    const char* namn;
    testfilm::Storleksbyte film;
    std::vector<int> bilder; // the frames in display order: 0 the first sequence's, 1.. the second's
};

void PrintTo(const Storleksbytesfall& f, std::ostream* ut) {
    *ut << f.namn;
}

// The sizes the film changes between, as a film that did so was found with.
const QSize kForsta(testfilm::Storleksbyte{}.forstaBredd, testfilm::Storleksbyte{}.forstaHojd);
const QSize kAndra(testfilm::Storleksbyte{}.andraBredd, testfilm::Storleksbyte{}.andraHojd);

const Storleksbytesfall kStorleksbyten[] = {
    // The end-of-file flush after the new header has no frame of the new sequence to show.
    {"cut-short picture, new header, end", {true, 0}, {0}},
    {"cut-short picture, new sequence", {true, 3}, {0, 1, 2, 3}},
    {"header without a picture, new sequence", {false, 3}, {1, 2, 3}},
};

class Storleksbytesfilm : public ::testing::TestWithParam<Storleksbytesfall> {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        const QByteArray film = testfilm::storleksbyte(GetParam().film);
        ASSERT_FALSE(film.isEmpty());
        QFile f(fil_);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(film), film.size());
    }
    // The frame a picture shows, read off a row near its top: a cut-short picture is whole there.
    static int nummer(const QImage& bild) {
        return testfilm::bildAvNiva(qGray(bild.pixel(bild.width() / 2, 12)));
    }

    QTemporaryDir dir_;
    const QString fil_ = dir_.filePath(QStringLiteral("byte.m1v"));
};

TEST_P(Storleksbytesfilm, TheDecoderGivesTheFramesOfEachSequenceAtTheirOwnSizeOrTheOneAsked) {
    const std::vector<int>& vantade = GetParam().bilder;
    Avkodare avkodare;
    avkodare.oppna(fil_);
    EXPECT_EQ(avkodare.storlek(), vantade.front() == 0 ? kForsta : kAndra)
        << "the size of the sequence that holds the first picture";
    QImage bild;
    std::vector<int> sedda;
    while (avkodare.nasta(bild)) {
        EXPECT_EQ(bild.size(),
                  sedda.size() < vantade.size() && vantade[sedda.size()] == 0 ? kForsta : kAndra);
        sedda.push_back(nummer(bild));
    }
    EXPECT_EQ(sedda, vantade);

    avkodare.oppna(fil_);
    sedda.clear();
    while (avkodare.nasta(bild, QSize(80, 60))) {
        EXPECT_EQ(bild.size(), QSize(80, 60));
        sedda.push_back(nummer(bild));
    }
    EXPECT_EQ(sedda, vantade);
}

// As the exercise window uses the player: opened, played and paused at once to cue the first frame,
// then resumed and played to the end.
TEST_P(Storleksbytesfilm, ThePlayerCuesTheFirstFrameAndPlaysToTheLast) {
    const std::vector<int>& vantade = GetParam().bilder;
    QFrame yta;
    yta.setFrameStyle(QFrame::Box | QFrame::Plain);
    yta.resize(kForsta + QSize(2, 2));
    yta.show();
    const auto visad = [&yta] { return nummer(yta.grab().toImage().copy(1, 1, kForsta.width(), 20)); };
    Mpeg2Spelare spelare;
    spelare.oppna(fil_, &yta);
    spelare.spela();
    spelare.pausa();
    EXPECT_EQ(spelare.bildnummer(), 0);
    EXPECT_EQ(visad(), vantade.front());

    spelare.ateruppta();
    spelare.spela();
    EXPECT_TRUE(QTest::qWaitFor([&] { return spelare.vidSlutet(); }, 5000));
    EXPECT_EQ(spelare.bildnummer(), static_cast<int>(vantade.size()) - 1);
    EXPECT_EQ(visad(), vantade.back());
}

INSTANTIATE_TEST_SUITE_P(Filmstorlek, Storleksbytesfilm, ::testing::ValuesIn(kStorleksbyten),
                         [](const testing::TestParamInfo<Storleksbytesfall>& i) {
                             std::string namn;
                             for (const char* c = i.param.namn; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c)))
                                     namn += *c;
                             return namn;
                         });

} // namespace
