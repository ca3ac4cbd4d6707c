// The data directory that the build made: complete and consistent. The catalogue reads back through
// the program's own reader, every film decodes with FFmpeg at its recorded size and length and holds
// still where its record pauses it, every text parses with the program's RTF reader, every picture
// is there at its size. And the generator gives the same bytes again.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>
#include <QtEndian>
#include <memory>

#include "core/rtftolkare.h"
#include "core/sokvag.h"
#include "core/textklass.h"
#include "generator.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace {

const QString kKatalog = QStringLiteral(RASTINO_DATAKATALOG);

QByteArray lasFil(const QString& fil);

// The sources generated once more into a fresh folder, exercise 13 alone rendered (one film and its
// pictures, and every file that does not depend on which films are rendered). Its "ovn.rsd" is the
// factory one: the program may have rewritten the build tree's since.
class Datakatalog : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ny_ = new QTemporaryDir;
        ASSERT_TRUE(ny_->isValid());
        Generatorval val;
        val.kalla = QStringLiteral(RASTINO_DATAKALLA);
        val.mal = ny_->path();
        val.bara = {13};
        val.tradar = 1;
        generera(val);
    }
    static void TearDownTestSuite() {
        delete ny_;
        ny_ = nullptr;
    }

    // The catalogue as the program reads it: the factory exercise file beside the build tree's films.
    static std::unique_ptr<TTextKlass> katalog() {
        const QByteArray ovn = lasFil(ny_->filePath(QStringLiteral("ovn.rsd")));
        const QByteArray film = lasFil(kKatalog + QStringLiteral("/film.rsd"));
        return std::make_unique<TTextKlass>(avkodaOvningar(ovn), avkodaFilmer(film));
    }

    static QTemporaryDir* ny_;
};
QTemporaryDir* Datakatalog::ny_ = nullptr;

// The data directory as the current directory, as the program runs in it.
class IDatakatalogen {
public:
    IDatakatalogen()
        : forra_(QDir::currentPath()) {
        QDir::setCurrent(kKatalog);
    }
    ~IDatakatalogen() { QDir::setCurrent(forra_); }

private:
    QString forra_;
};

QByteArray lasFil(const QString& fil) {
    QFile f(fil);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The luma planes of every frame of a video, decoded in display order.
struct Video {
    int bredd = 0, hojd = 0;
    AVRational bildfrekvens{0, 1};
    std::vector<QByteArray> bilder;
    QString fel;
};

Video avkoda(const QString& fil) {
    Video v;
    AVFormatContext* fmt = nullptr;
    if (avformat_open_input(&fmt, QFile::encodeName(fil).constData(), nullptr, nullptr) < 0) {
        v.fel = QStringLiteral("kan inte öppnas");
        return v;
    }
    std::unique_ptr<AVFormatContext, void (*)(AVFormatContext*)> f(
        fmt, [](AVFormatContext* c) { avformat_close_input(&c); });
    avformat_find_stream_info(fmt, nullptr);
    const int strom = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (strom < 0) {
        v.fel = QStringLiteral("ingen videoström");
        return v;
    }
    const AVCodecParameters* par = fmt->streams[strom]->codecpar;
    const AVCodec* kodek = avcodec_find_decoder(par->codec_id);
    std::unique_ptr<AVCodecContext, void (*)(AVCodecContext*)> ctx(
        avcodec_alloc_context3(kodek), [](AVCodecContext* c) { avcodec_free_context(&c); });
    avcodec_parameters_to_context(ctx.get(), par);
    if (par->codec_id != AV_CODEC_ID_MPEG1VIDEO || avcodec_open2(ctx.get(), kodek, nullptr) < 0) {
        v.fel = QStringLiteral("ingen MPEG-1-video");
        return v;
    }
    v.bildfrekvens = fmt->streams[strom]->r_frame_rate;
    AVPacket* paket = av_packet_alloc();
    AVFrame* bild = av_frame_alloc();
    auto taEmot = [&]() {
        while (avcodec_receive_frame(ctx.get(), bild) == 0) {
            v.bredd = bild->width;
            v.hojd = bild->height;
            QByteArray y(static_cast<qsizetype>(bild->width) * bild->height, '\0');
            for (int rad = 0; rad < bild->height; ++rad) {
                memcpy(y.data() + static_cast<qsizetype>(rad) * bild->width,
                       bild->data[0] + rad * bild->linesize[0], static_cast<size_t>(bild->width));
            }
            v.bilder.push_back(std::move(y));
        }
    };
    while (av_read_frame(fmt, paket) >= 0) {
        if (paket->stream_index == strom) {
            avcodec_send_packet(ctx.get(), paket);
            taEmot();
        }
        av_packet_unref(paket);
    }
    avcodec_send_packet(ctx.get(), nullptr);
    taEmot();
    av_frame_free(&bild);
    av_packet_free(&paket);
    return v;
}

// The share of pixels whose luma differs by more than coding noise.
double andelAndrad(const QByteArray& a, const QByteArray& b) {
    qsizetype andrade = 0;
    for (qsizetype i = 0; i < a.size(); ++i) {
        andrade += std::abs(static_cast<unsigned char>(a[i]) - static_cast<unsigned char>(b[i])) > 24;
    }
    return static_cast<double>(andrade) / static_cast<double>(a.size());
}

constexpr double kStilla = 0.0005;  // at most 0.05 % of the picture changes across a pause point
constexpr double kRorelse = 0.0015; // at least 0.15 % (a glance of the eyes) changes between pauses

bool anvant(const TStopp& s, quint16 langd) {
    return s.PausVid % 100 == 0 && s.PausVid < langd;
}

TEST_F(Datakatalog, TheCatalogueReadsBackWithTheProgramsReader) {
    const std::unique_ptr<TTextKlass> k = katalog();
    const TTextKlass& katalog = *k;
    const auto& ovningar = katalog.Ovningslista();
    ASSERT_EQ(ovningar.size(), 14);
    const QSet<quint16> prioriterade = {1, 4, 5, 6, 7, 8, 12};
    QSet<QString> namn;
    for (int n = 1; n <= 14; ++n) {
        const TOvningspost& o = ovningar[n - 1];
        EXPECT_EQ(o.Nummer, n);
        EXPECT_EQ(o.Prioritet, prioriterade.contains(static_cast<quint16>(n)) ? 1 : 2) << n;
        EXPECT_EQ(o.Vald, 1) << n;
        EXPECT_FALSE(o.Namn.isEmpty());
        namn.insert(o.Namn);
    }
    EXPECT_EQ(namn.size(), 14) << "varje övning har ett eget namn";
    {
        // The same through the program's file reader, in the build tree's data directory.
        const IDatakatalogen i;
        const TTextKlass franFil;
        EXPECT_EQ(franFil.Filmlista(), katalog.Filmlista());
        EXPECT_EQ(franFil.Ovningslista().size(), 14);
    }
    EXPECT_EQ(katalog.VantarPrio(), 7);
    EXPECT_EQ(katalog.VantarNormal(), 7);
    EXPECT_EQ(katalog.Modellista(), (QStringList{QStringLiteral("Lotta"), QStringLiteral("Nicke")}));

    // Nicke's film of exercise n is n, Lotta's 100 + n; two exercises have one model only.
    ASSERT_EQ(katalog.Filmlista().size(), 26);
    QMap<quint16, QStringList> modeller;
    for (const TFilmpost& f : katalog.Filmlista()) {
        EXPECT_EQ(f.Nummer, f.Modell == u"Nicke" ? f.Ovning : 100 + f.Ovning) << f.Nummer;
        EXPECT_TRUE(katalog.SokOvning(f.Ovning)) << f.Nummer;
        modeller[f.Ovning].append(f.Modell);
    }
    int medEnModell = 0;
    for (int n = 1; n <= 14; ++n) {
        ASSERT_FALSE(modeller[static_cast<quint16>(n)].isEmpty()) << n;
        medEnModell += modeller[static_cast<quint16>(n)].size() == 1;
    }
    EXPECT_EQ(medEnModell, 2);
    EXPECT_TRUE(std::any_of(katalog.Filmlista().begin(), katalog.Filmlista().end(),
                            [](const TFilmpost& f) { return f.Pip != 0; }));
    EXPECT_TRUE(std::any_of(katalog.Filmlista().begin(), katalog.Filmlista().end(),
                            [](const TFilmpost& f) { return f.Pip == 0; }));
}

TEST_F(Datakatalog, TheFilmsDecodeAndStandStillWhereTheyArePaused) {
    const IDatakatalogen i;
    const std::unique_ptr<TTextKlass> k = katalog();
    const TTextKlass& katalog = *k;
    ASSERT_FALSE(katalog.Filmlista().isEmpty());
    for (const TFilmpost& f : katalog.Filmlista()) {
        SCOPED_TRACE(QStringLiteral("film %1").arg(f.Nummer).toStdString());
        EXPECT_LE(f.Bredd, 339);
        EXPECT_LE(f.Hojd, 334);

        // The holds: one to three in use, in order, on whole 100 ms; the rest never act.
        std::vector<TStopp> stopp;
        int hallMs = 0;
        for (const TStopp& s : f.Stopp) {
            if (anvant(s, f.Langd)) {
                ASSERT_GT(s.FortsattVid, s.PausVid);
                ASSERT_EQ(s.FortsattVid % 100, 0);
                ASSERT_LT(s.FortsattVid, f.Langd);
                if (!stopp.empty()) {
                    ASSERT_GE(s.PausVid, stopp.back().FortsattVid);
                }
                stopp.push_back(s);
                hallMs += s.FortsattVid - s.PausVid;
            } else {
                EXPECT_FALSE(s.FortsattVid % 100 == 0 && s.FortsattVid < f.Langd) << "ett halvt par";
            }
        }
        ASSERT_GE(stopp.size(), 1u);
        ASSERT_LE(stopp.size(), 3u);

        const Video v = avkoda(sokvag::hitta(QStringLiteral("mpeg\\%1.m1v").arg(f.Nummer)));
        ASSERT_TRUE(v.fel.isEmpty()) << v.fel.toStdString();
        EXPECT_EQ(v.bredd, f.Bredd);
        EXPECT_EQ(v.hojd, f.Hojd);
        EXPECT_EQ(av_cmp_q(v.bildfrekvens, AVRational{25, 1}), 0);
        const int videoMs = static_cast<int>(v.bilder.size()) * 40;
        EXPECT_LE(std::abs(videoMs - (f.Langd - hallMs)), 40) << videoMs << " ms video, Langd " << f.Langd;

        // Where the video stands: exercise time less the holds before. The frames 200 ms either
        // side are the same pose; between two pause points the figure moves.
        int fore = 0, forraBild = 0;
        for (const TStopp& s : stopp) {
            const int bild = (s.PausVid - fore) / 40;
            fore += s.FortsattVid - s.PausVid;
            ASSERT_GE(bild, 5);
            ASSERT_LT(static_cast<size_t>(bild + 5), v.bilder.size());
            EXPECT_LT(
                andelAndrad(v.bilder[static_cast<size_t>(bild - 5)], v.bilder[static_cast<size_t>(bild + 5)]),
                kStilla)
                << "paus vid " << s.PausVid;
            double mest = 0;
            for (int b = forraBild; b < bild; ++b) {
                mest = std::max(mest, andelAndrad(v.bilder[static_cast<size_t>(forraBild)],
                                                  v.bilder[static_cast<size_t>(b)]));
            }
            EXPECT_GT(mest, kRorelse) << "ingen rörelse före pausen vid " << s.PausVid;
            forraBild = bild;
        }
    }
}

TEST_F(Datakatalog, TextsAndPicturesExistAndCanBeRead) {
    const IDatakatalogen i;
    const std::unique_ptr<TTextKlass> k = katalog();
    const TTextKlass& katalog = *k;
    auto bild = [](const QString& namn, QSize storlek) {
        const QImage b(sokvag::hitta(namn));
        EXPECT_EQ(b.size(), storlek) << namn.toStdString();
        return b;
    };
    auto text = [](const QString& namn) {
        const QByteArray data = lasFil(sokvag::hitta(namn));
        EXPECT_TRUE(rtf::arRtf(data)) << namn.toStdString();
        const rtf::Dokument d = rtf::tolka(data);
        EXPECT_TRUE(d.anmarkningar.isEmpty())
            << namn.toStdString() << ": " << d.anmarkningar.join(u' ').toStdString();
        return d;
    };
    for (const TOvningspost& o : katalog.Ovningslista()) {
        const rtf::Dokument d = text(QStringLiteral("rtf\\%1.rtf").arg(o.Nummer));
        ASSERT_GE(d.stycken.size(), 3);
        EXPECT_EQ(d.stycken[0].text(), o.Namn);
        EXPECT_TRUE(d.stycken[1].text().startsWith(u"1. ")) << "numrerade steg";
        bild(QStringLiteral("preview/%1.bmp").arg(o.Nummer), {110, 110});
    }
    for (const TFilmpost& f : katalog.Filmlista()) {
        bild(QStringLiteral("preview/%1.bmp").arg(f.Nummer), {110, 110});
    }

    const QByteArray antal = lasFil(sokvag::hitta(QStringLiteral("mikrotext\\antal.rsd")));
    ASSERT_EQ(antal, QByteArray("\x0e\x00", 2));
    for (int n = 1; n <= 14; ++n) {
        const rtf::Dokument d = text(QStringLiteral("Mikrotext\\%1.rtf").arg(n));
        EXPECT_GE(d.stycken.size(), 2);
        EXPECT_GE(d.text().size(), 20);
    }

    // The two models look clearly different.
    const QImage nicke =
        bild(QStringLiteral("modeller\\Nicke.bmp"), {80, 100}).convertToFormat(QImage::Format_RGB32);
    const QImage lotta =
        bild(QStringLiteral("modeller\\Lotta.bmp"), {80, 100}).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(nicke.size(), lotta.size());
    int olika = 0;
    for (int y = 0; y < nicke.height(); ++y) {
        for (int x = 0; x < nicke.width(); ++x) {
            const QRgb a = nicke.pixel(x, y), b = lotta.pixel(x, y);
            olika += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                         std::abs(qBlue(a) - qBlue(b)) >
                     60;
        }
    }
    EXPECT_GT(olika, nicke.width() * nicke.height() / 5);
}

TEST_F(Datakatalog, HoldsNothingElse) {
    // Only what the catalogue names: nothing stale from an earlier generation.
    const IDatakatalogen i;
    const std::unique_ptr<TTextKlass> k = katalog();
    const TTextKlass& katalog = *k;
    auto filer = [](const char* mapp) {
        const QStringList l = QDir(QString::fromLatin1(mapp)).entryList(QDir::Files);
        return QSet<QString>(l.begin(), l.end());
    };
    QSet<QString> mpeg, preview, rtf;
    for (const TFilmpost& f : katalog.Filmlista()) {
        mpeg.insert(QStringLiteral("%1.m1v").arg(f.Nummer));
        preview.insert(QStringLiteral("%1.bmp").arg(f.Nummer));
    }
    for (const TOvningspost& o : katalog.Ovningslista()) {
        rtf.insert(QStringLiteral("%1.rtf").arg(o.Nummer));
        preview.insert(QStringLiteral("%1.bmp").arg(o.Nummer));
    }
    EXPECT_EQ(filer("mpeg"), mpeg);
    EXPECT_EQ(filer("preview"), preview);
    EXPECT_EQ(filer("rtf"), rtf);
    EXPECT_EQ(filer("modeller"), (QSet<QString>{QStringLiteral("Nicke.bmp"), QStringLiteral("Lotta.bmp")}));
    EXPECT_EQ(filer("mikrotext").size(), 15);
}

TEST_F(Datakatalog, TheSameSourcesGiveTheSameBytes) {
    // The build tree's "ovn.rsd" is the factory one until the program saves over it (ovn.bak).
    const bool ovnAndrad = QFile::exists(kKatalog + QStringLiteral("/ovn.bak"));
    int jamforda = 0;
    for (const QString& mapp :
         {QString(), QStringLiteral("mpeg"), QStringLiteral("rtf"), QStringLiteral("preview"),
          QStringLiteral("mikrotext"), QStringLiteral("modeller")}) {
        const QDir dir(ny_->filePath(mapp));
        for (const QString& namn : dir.entryList(QDir::Files)) {
            const QString rel = mapp.isEmpty() ? namn : mapp + u'/' + namn;
            if (rel == u"ovn.rsd" && ovnAndrad) {
                continue;
            }
            EXPECT_EQ(lasFil(ny_->filePath(rel)), lasFil(kKatalog + u'/' + rel)) << rel.toStdString();
            ++jamforda;
        }
    }
    // The catalogue, 14 texts, 15 micro-pause files, 2 models, 2 pictures and one film.
    EXPECT_GE(jamforda, 1 + 14 + 15 + 2 + 2 + 1);
}

} // namespace
