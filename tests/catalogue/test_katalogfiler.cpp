// The record layouts and the two catalogue files, byte for byte.

#include "core/textklass.h"
#include "tests/support/falsk_slumpkalla.h"
#include "tests/support/skrivskydd.h"
#include "tests/support/tempmiljo.h"

#include <QDir>
#include <QFile>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

// QByteArray::fromHex skips characters that are not hex digits, so a slip in a golden string gives
// a shorter array rather than an error. The ASSERT_EQ on 92 and 76 bytes in the golden tests
// catches such a slip before any field is compared.
QByteArray hex(const char* text) {
    return QByteArray::fromHex(text);
}
// Stands for the unused tail of a text field, as in nollor(80 - 19) after a 19-byte name, and for
// empty hold slots and fillers.
QByteArray nollor(int n) {
    return QByteArray(n, '\0');
}

// Exercise 263 "Sträck på höger arm" (ä E4, å E5, ö F6), normal, selected.
const QByteArray kOvningGolden = hex("0701") // Nummer 263
                                 + hex("13") +
                                 hex("537472e4636b2070e52068f6676572206172"
                                     "6d")          // Namn
                                 + nollor(80 - 19)  // rest of Namn
                                 + hex("00")        // filler
                                 + hex("0200")      // Prioritet 2
                                 + hex("01")        // Vald
                                 + hex("00")        // filler
                                 + hex("00000000"); // link slot

// Film 515 of exercise 7 by "Lotta", 15 s, 352 x 288, beeps, two holds, Reserv 42.
const QByteArray kFilmGolden = hex("0302")                                  // Nummer 515
                               + hex("983a")                                // Langd 15000
                               + hex("0700")                                // Ovning 7
                               + hex("05") + hex("4c6f747461") + nollor(25) // Modell
                               + hex("00")                                  // filler
                               + hex("6001") + hex("2001")                  // Bredd 352, Hojd 288
                               + hex("01") + hex("00")                      // Pip, filler
                               + hex("e803d007"
                                     "b80ba00f") +
                               nollor(16)              // Stopp
                               + hex("2a") + nollor(3) // Reserv, filler
                               + hex("00000000");      // link slot

// A raw exercise record with bytes placed by hand: Namn in Latin-1 text (ASCII in the tests).
QByteArray ovnPost(quint16 nummer, const char* namn, quint16 prioritet, quint8 vald) {
    QByteArray b(92, '\0');
    // Numbers lie low byte first: 263 is 0x0107, so b[0] becomes 7 and b[1] becomes 1.
    b[0] = static_cast<char>(nummer & 0xFF);
    b[1] = static_cast<char>(nummer >> 8);
    const QByteArray n(namn);
    b[2] = static_cast<char>(n.size());
    // Replacing n.size() bytes by as many keeps the record at 92 bytes. The name must be at most
    // 80 bytes long, or it would run over the filler at 83 and the priority at 84.
    b.replace(3, n.size(), n);
    // Only the low byte is set and b[85] stays 0, so the helper can express priorities up to 255.
    b[84] = static_cast<char>(prioritet);
    b[86] = static_cast<char>(vald);
    return b;
}

// Takes the model as raw bytes, not as a QString, so that a test can place code page bytes such as
// 0x80 itself. Length, picture size, beeps and holds stay zero. The model must be at most 30
// bytes, since the filler at 37 and the width at 38 follow it.
QByteArray filmPost(quint16 nummer, quint16 ovn, const QByteArray& modell) {
    QByteArray b(76, '\0');
    b[0] = static_cast<char>(nummer & 0xFF);
    b[1] = static_cast<char>(nummer >> 8);
    b[4] = static_cast<char>(ovn & 0xFF);
    b[5] = static_cast<char>(ovn >> 8);
    b[6] = static_cast<char>(modell.size());
    b.replace(7, modell.size(), modell);
    return b;
}

// The default constructor reads ovn.rsd and film.rsd from the current directory, so a test must
// write its files before it calls this.
std::unique_ptr<TTextKlass> lasKatalog() {
    return std::make_unique<TTextKlass>();
}

QList<quint16> nummer(const QList<TOvningspost>& lista) {
    QList<quint16> ut;
    for (const auto& p : lista)
        ut.append(p.Nummer);
    return ut;
}

} // namespace

// Checks both directions against the same bytes: the fields first, then the encoding back to the
// golden record. A mistake made alike in reader and writer would survive a plain round trip, but
// not a comparison with fixed bytes.
TEST(Poster, OvningspostGoldenBytes) {
    ASSERT_EQ(kOvningGolden.size(), 92);
    const TOvningspost p = avkodaOvningspost(kOvningGolden);
    EXPECT_EQ(p.Nummer, 263);
    EXPECT_EQ(p.Namn, QStringLiteral("Sträck på höger arm"));
    EXPECT_EQ(p.Prioritet, 2);
    EXPECT_EQ(p.Vald, 1);
    EXPECT_EQ(kodaOvningspost(p), kOvningGolden);
}

TEST(Poster, FilmpostGoldenBytes) {
    ASSERT_EQ(kFilmGolden.size(), 76);
    const TFilmpost f = avkodaFilmpost(kFilmGolden);
    EXPECT_EQ(f.Nummer, 515);
    EXPECT_EQ(f.Langd, 15000);
    EXPECT_EQ(f.Ovning, 7);
    EXPECT_EQ(f.Modell, QStringLiteral("Lotta"));
    EXPECT_EQ(f.Bredd, 352);
    EXPECT_EQ(f.Hojd, 288);
    EXPECT_EQ(f.Pip, 1);
    EXPECT_EQ(f.Stopp[0], (TStopp{1000, 2000}));
    EXPECT_EQ(f.Stopp[1], (TStopp{3000, 4000}));
    // Two of the six hold slots are filled in the golden record; the 16 zero bytes after them must
    // read as four default holds.
    for (int k = 2; k < 6; ++k)
        EXPECT_EQ(f.Stopp[k], TStopp{});
    EXPECT_EQ(f.Reserv, 42);
    EXPECT_EQ(kodaFilmpost(f), kFilmGolden);
}

TEST(Poster, FillerLinkAndBytesPastTheLengthAreIgnoredAndWrittenAsZero) {
    QByteArray ovn = kOvningGolden;
    // The offsets are the edges of what the reader must skip: 22 is the first byte after the
    // 19-byte name, 82 the last byte of the name field, 83 and 87 the fillers, 88 and 91 the ends
    // of the link slot.
    for (int i : {3 + 19, 60, 82, 83, 87, 88, 91})
        ovn[i] = '\x5A';
    EXPECT_EQ(kodaOvningspost(avkodaOvningspost(ovn)), kOvningGolden);

    QByteArray fil = kFilmGolden;
    // For films, 12 is the first byte after "Lotta" (7 + 5) and 36 the last byte of the model
    // field; 37, 43, 69 and 71 are filler, 72 and 75 the ends of the link slot.
    for (int i : {12, 36, 37, 43, 69, 71, 72, 75})
        fil[i] = '\x5A';
    EXPECT_EQ(kodaFilmpost(avkodaFilmpost(fil)), kFilmGolden);
}

// A length byte can claim more than the field holds: 200 bytes from offset 3 would end at 203 in a
// record of 92. The reader must cut at 80 for a name and at 30 for a model, so that it stays
// inside the field.
TEST(Poster, LengthBytesAboveTheCapacityAreCut) {
    QByteArray ovn(92, 'x');
    ovn[2] = static_cast<char>(200);
    EXPECT_EQ(avkodaOvningspost(ovn).Namn, QString(80, QLatin1Char('x')));

    QByteArray fil(76, 'y');
    fil[6] = static_cast<char>(255);
    EXPECT_EQ(avkodaFilmpost(fil).Modell, QString(30, QLatin1Char('y')));
}

TEST(Poster, WritingCutsLongTextsAndMarksCharactersOutsideTheCodePage) {
    TOvningspost p = ovning(1, 1, 1, QString(81, QLatin1Char('a')));
    QByteArray b = kodaOvningspost(p);
    EXPECT_EQ(static_cast<unsigned char>(b[2]), 80);
    EXPECT_EQ(b.mid(3, 80), QByteArray(80, 'a'));
    // Byte 83 is the filler straight after the name. An 81st letter written by mistake would land
    // here.
    EXPECT_EQ(b[83], '\0');

    TFilmpost f = film(1, 1, QStringLiteral("Ω€") + QString(40, QLatin1Char('b')));
    b = kodaFilmpost(f);
    EXPECT_EQ(static_cast<unsigned char>(b[6]), 30);
    // The character the code page lacks still takes one byte, so the text of 42 characters is cut
    // to 30 bytes with its marks in place.
    EXPECT_EQ(b.mid(7, 3), hex("3f8062")); // '?', '€' as 0x80, 'b'
    EXPECT_EQ(b[37], '\0');
}

TEST(Poster, ListsKeepWholeRecordsInFileOrder) {
    // 92 + 92 + 91 bytes: the last piece is one byte short of a record and must be dropped, not
    // padded. The film list below does the same with 76 + 76 + 75. The expected bytes are
    // therefore the first 184 and 152.
    const QByteArray fil = kOvningGolden + ovnPost(5, "B", 1, 0) + QByteArray(91, '\x7F');
    const QList<TOvningspost> lista = avkodaOvningar(fil);
    ASSERT_EQ(lista.size(), 2);
    EXPECT_EQ(lista[0].Nummer, 263);
    EXPECT_EQ(lista[1].Nummer, 5);
    EXPECT_EQ(kodaOvningar(lista), fil.left(184));

    const QByteArray filmer = kFilmGolden + filmPost(9, 1, "Nicke") + QByteArray(75, '\x01');
    EXPECT_EQ(kodaFilmer(avkodaFilmer(filmer)), filmer.left(152));
}

// GoogleTest builds a new fixture, and with it a new miljo, for each test. The usual course is to
// write files through miljo, build a TTextKlass that reads them in its constructor, save, and
// compare the bytes on disk. The catalogue does not follow later changes to the files, so the
// order of these steps matters.
class Katalogfiler : public ::testing::Test {
protected:
    Tempmiljo miljo;
};

TEST_F(Katalogfiler, SwedishNameSurvivesReadAndSaveByteForByte) {
    // The numbers 2 and 263 already ascend, and neither priority is a shown mark, so reading
    // changes nothing and the saved file can be compared with the input as a whole.
    const QByteArray fil = ovnPost(2, "Nacke", 1, 1) + kOvningGolden;
    miljo.skrivFil("ovn.rsd", fil);
    auto k = lasKatalog();
    ASSERT_EQ(k->Ovningslista().size(), 2);
    EXPECT_EQ(k->Ovningslista()[1].Namn, QStringLiteral("Sträck på höger arm"));
    k->SparaOvningar();
    EXPECT_EQ(miljo.lasFil("ovn.rsd"), fil);
    EXPECT_EQ(miljo.lasFil("ovn.bak"), fil);
}

TEST_F(Katalogfiler, A200ByteFileGivesTwoExercises) {
    // 92 + 92 + 16 = 200 bytes; the 16 bytes left over are no record.
    miljo.skrivFil("ovn.rsd", ovnPost(1, "A", 1, 1) + ovnPost(2, "B", 2, 1) + QByteArray(16, '\x33'));
    auto k = lasKatalog();
    EXPECT_EQ(nummer(k->Ovningslista()), (QList<quint16>{1, 2}));
    EXPECT_EQ(k->AntalOvningar(), 2);
}

TEST_F(Katalogfiler, ShownMarksOfAnEarlierRunAreDropped) {
    // Reading turns 3 back into 1 and 4 into 2, whether the exercise is selected or not. Priority
    // 7 belongs to neither class and is kept as it is, so only A and B are counted.
    miljo.skrivFil("ovn.rsd", ovnPost(1, "A", 3, 1) + ovnPost(2, "B", 4, 1) + ovnPost(3, "C", 7, 1) +
                                  ovnPost(4, "D", 3, 0));
    auto k = lasKatalog();
    QList<quint16> prio;
    for (const auto& p : k->Ovningslista())
        prio.append(p.Prioritet);
    EXPECT_EQ(prio, (QList<quint16>{1, 2, 7, 1}));
    // Counted after the change; the unselected exercise 4 is in no class.
    EXPECT_EQ(k->VantarPrio(), 1);
    EXPECT_EQ(k->VantarNormal(), 1);
    EXPECT_EQ(k->AllaPrio(), 1);
    EXPECT_EQ(k->AllaNormal(), 1);
}

TEST_F(Katalogfiler, ReadAscendingAndSavedAscending) {
    const QByteArray fem = ovnPost(5, "Fem forst", 1, 1);
    const QByteArray tva = ovnPost(2, "Tva", 2, 0);
    const QByteArray nio = ovnPost(9, "Nio", 2, 1);
    const QByteArray femIgen = ovnPost(5, "Fem sedan", 2, 1);
    // Number 5 stands in the file twice, with other records between. Sorting must keep such equals
    // in file order, because a lookup by number returns the first of them: "Fem forst" has to stay
    // ahead of "Fem sedan" in memory and in the saved file.
    miljo.skrivFil("ovn.rsd", fem + tva + nio + femIgen);
    auto k = lasKatalog();
    EXPECT_EQ(nummer(k->Ovningslista()), (QList<quint16>{2, 5, 5, 9}));
    EXPECT_EQ(k->Ovningslista()[1].Namn, QStringLiteral("Fem forst"));
    EXPECT_EQ(k->HamtaOvning(5).Namn, QStringLiteral("Fem forst"));
    k->SparaOvningar();
    EXPECT_EQ(miljo.lasFil("ovn.rsd"), tva + fem + femIgen + nio);
}

TEST_F(Katalogfiler, BackupHoldsTheFileBeforeEachSave) {
    const QByteArray forst = ovnPost(9, "Nio", 1, 1) + ovnPost(3, "Tre", 2, 1);
    miljo.skrivFil("ovn.rsd", forst);
    auto k = lasKatalog();
    k->SparaOvningar();
    // The first save has already sorted the records to 3, 9, so this differs from forst. That lets
    // the second check tell a backup of the latest file from one that kept the very first.
    const QByteArray efterForsta = miljo.lasFil("ovn.rsd");
    EXPECT_EQ(miljo.lasFil("ovn.bak"), forst);
    k->SattVald(3, 0);
    k->SparaOvningar();
    EXPECT_EQ(miljo.lasFil("ovn.bak"), efterForsta);
    EXPECT_EQ(miljo.lasFil("ovn.rsd"), ovnPost(3, "Tre", 2, 0) + ovnPost(9, "Nio", 1, 1));
}

TEST_F(Katalogfiler, SavingShownStatesAsTheyAreAndRecounting) {
    miljo.skrivFil("ovn.rsd", ovnPost(1, "A", 1, 1) + ovnPost(2, "B", 2, 1));
    TTextKlass k;
    // Exercise 1 is the only one waiting in its class, so the real random source can pick nothing
    // else, and its priority becomes 3.
    ASSERT_TRUE(k.ValjOvning(true));
    k.SattPrioritet(2, 4);
    k.SparaOvningar();
    EXPECT_EQ(miljo.lasFil("ovn.rsd"), ovnPost(1, "A", 3, 1) + ovnPost(2, "B", 4, 1));
    // SattPrioritet leaves the counts alone; it is the save that brings VantarNormal down to 0.
    // AllaNormal stays 1, since it counts shown exercises as well as waiting ones.
    EXPECT_EQ(k.VantarNormal(), 0);
    EXPECT_EQ(k.AllaNormal(), 1);
}

TEST_F(Katalogfiler, AnEmptyListSavesAnEmptyFile) {
    // The list is read here, while there is no file. The record written afterwards is unknown to
    // the catalogue, so the save replaces it with nothing, and the backup is the one place where
    // it is left.
    auto k = lasKatalog(); // no ovn.rsd yet
    const QByteArray annan = ovnPost(1, "Annan", 1, 1);
    miljo.skrivFil("ovn.rsd", annan);
    k->SparaOvningar();
    EXPECT_TRUE(QFile::exists("ovn.rsd"));
    EXPECT_EQ(miljo.lasFil("ovn.rsd").size(), 0);
    EXPECT_EQ(miljo.lasFil("ovn.bak"), annan);
}

TEST_F(Katalogfiler, WithoutAnExerciseFileTheSaveGoesOnWithoutBackup) {
    TTextKlass k({ovning(4, 1)}, {});
    k.SparaOvningar();
    EXPECT_FALSE(QFile::exists("ovn.bak"));
    EXPECT_EQ(miljo.lasFil("ovn.rsd"), kodaOvningspost(ovning(4, 1)));
}

TEST_F(Katalogfiler, MissingFilmFileGivesNoFilmsAndNoModels) {
    miljo.skrivFil("ovn.rsd", ovnPost(8, "B", 1, 1) + ovnPost(3, "A", 2, 1));
    auto k = lasKatalog();
    EXPECT_TRUE(k->Filmlista().isEmpty());
    EXPECT_TRUE(k->Modellista().isEmpty());
    EXPECT_EQ(nummer(k->Ovningslista()), (QList<quint16>{3, 8}));
    ASSERT_NE(k->Aktuell(), nullptr);
    // The current exercise after reading is the first of the sorted list, 3, not the first of the
    // file, 8.
    EXPECT_EQ(k->Aktuell()->Nummer, 3);
}

TEST_F(Katalogfiler, MissingFilesGiveAnEmptyCatalogue) {
    auto k = lasKatalog();
    EXPECT_TRUE(k->Ovningslista().isEmpty());
    EXPECT_EQ(k->Aktuell(), nullptr);
    EXPECT_EQ(k->AllaPrio() + k->AllaNormal(), 0);
}

TEST_F(Katalogfiler, FilmsInReverseFileOrderAndEachModelOnceInByteOrder) {
    // Byte order differs from UTF-16 order: '€' is 0x80, 'Å' 0xC5.
    QByteArray fil;
    const QList<QByteArray> modeller = {"Nicke", "\x80uro", "Lotta", "\xC5sa", "lotta", "Lott", "Lotta"};
    quint16 nr = 1;
    for (const QByteArray& m : modeller)
        fil += filmPost(nr++, 1, m);
    for (int i = 0; i < 30; ++i)
        fil += filmPost(nr++, 2, "Nicke");
    // The list is the file reversed, so this last record comes first and hides the earlier film 5
    // from lookups by number. HamtaFilm(5) thus gives exercise 3, not exercise 1.
    fil += filmPost(5, 3, "Nicke"); // a second film 5, later in the file
    fil += QByteArray(40, '\x02');
    miljo.skrivFil("film.rsd", fil);
    auto k = lasKatalog();
    // 7 models, 30 films of Nicke and the second film 5 make 38; the 40 trailing bytes are less
    // than the 76 of a record.
    ASSERT_EQ(k->Filmlista().size(), 38);
    EXPECT_EQ(k->Filmlista().first().Nummer, 5);
    EXPECT_EQ(k->Filmlista().last().Nummer, 1);
    EXPECT_EQ(k->Modellista(), (QStringList{"Lott", "Lotta", "Nicke", "lotta", "€uro", "Åsa"}));
    EXPECT_EQ(k->HamtaFilm(5).Ovning, 3);
    EXPECT_EQ(k->SokFilm(5), &k->Filmlista().first());
    // A number that is not in the list gives a default record, so a caller cannot tell it from a
    // stored record with default fields. SokFilm, used above, returns a pointer into the list
    // instead.
    EXPECT_EQ(k->HamtaFilm(999), TFilmpost{});
    EXPECT_EQ(k->HamtaOvning(1), TOvningspost{});
}

TEST_F(Katalogfiler, FileNamesMatchWithoutRegardToCase) {
    miljo.skrivFil("OVN.RSD", ovnPost(4, "D", 1, 1));
    miljo.skrivFil("Film.Rsd", filmPost(40, 4, "Nicke"));
    auto k = lasKatalog();
    EXPECT_EQ(k->Ovningslista().size(), 1);
    EXPECT_EQ(k->Filmlista().size(), 1);
    k->SattVald(4, 0);
    k->SparaOvningar();
    // The save must go to the file under the name it was found by. A new ovn.rsd beside OVN.RSD
    // would leave two exercise files that both match.
    EXPECT_EQ(miljo.lasFil("OVN.RSD"), ovnPost(4, "D", 1, 0));
    EXPECT_FALSE(QFile::exists("ovn.rsd"));
}

TEST_F(Katalogfiler, FilesAreFoundInTheCurrentDirectoryOfEachOperation) {
    miljo.skrivFil("ovn.rsd", ovnPost(1, "A", 1, 1));
    auto k = lasKatalog();
    QDir().mkpath(miljo.sokvag("annan"));
    QDir::setCurrent(miljo.sokvag("annan"));
    k->SparaOvningar();
    EXPECT_EQ(miljo.lasFil("ovn.rsd"), ovnPost(1, "A", 1, 1));
    // The current directory belongs to the whole process, so it is set back before the fixture is
    // taken down.
    QDir::setCurrent(miljo.sokvag("data"));
}

TEST_F(Katalogfiler, WrittenFilmsReadBack) {
    const QList<TFilmpost> filmer = {avkodaFilmpost(kFilmGolden), film(2, 7, QStringLiteral("Nicke"))};
    ASSERT_TRUE(SparaFilmer(filmer));
    EXPECT_EQ(miljo.lasFil("film.rsd"), kFilmGolden + kodaFilmpost(filmer[1]));
    auto k = lasKatalog();
    // SparaFilmer writes in the order it is given and reading reverses it, so the two films come
    // back swapped.
    EXPECT_EQ(k->Filmlista(), (QList<TFilmpost>{filmer[1], filmer[0]}));
}

namespace {

// Caps the size of files this process may write, for root too; SIGXFSZ is ignored meanwhile so that
// the write fails with EFBIG instead of ending the process.
class Filstorleksgrans {
public:
    // The old limits are fetched first, and the signal is ignored before the limit falls, so no
    // write in between can end the process. Only the soft limit is lowered: a process without
    // privileges could not raise the hard one again. Check ok() before relying on the cap.
    explicit Filstorleksgrans(rlim_t byte) {
        getrlimit(RLIMIT_FSIZE, &forra_);
        forraSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit ny = forra_;
        ny.rlim_cur = byte;
        ok_ = setrlimit(RLIMIT_FSIZE, &ny) == 0;
    }
    ~Filstorleksgrans() {
        // Undone in the opposite order: the limit goes back first, so the signal never has its old
        // action while the low limit still holds.
        setrlimit(RLIMIT_FSIZE, &forra_);
        std::signal(SIGXFSZ, forraSignal_);
    }
    bool ok() const { return ok_; }

private:
    rlimit forra_{};
    void (*forraSignal_)(int) = nullptr;
    bool ok_ = false;
};

} // namespace

TEST_F(Katalogfiler, AFailedWriteLeavesTheOldExerciseFileWhole) {
    const QByteArray gammal = ovnPost(1, "Gammal", 2, 1);
    miljo.skrivFil("ovn.rsd", gammal);
    QList<TOvningspost> nya;
    for (quint16 n = 1; n <= 5; ++n)
        nya.append(ovning(n, 1));
    TTextKlass k(nya, {});

    bool provetFallerade = false;
    {
        Filstorleksgrans grans(200); // the backup (92 bytes) fits, the new list (460) does not
        // If this assertion leaves the test early, the destructor of grans still restores the
        // limit for the tests that follow.
        ASSERT_TRUE(grans.ok());
        QFile prov(miljo.sokvag("prov"));
        // A trial write of the size of the new list shows that the limit really bites; otherwise
        // the test could pass without any failed save. QFile buffers, so the error may appear
        // first at flush().
        provetFallerade =
            !prov.open(QIODevice::WriteOnly) || prov.write(QByteArray(460, 'p')) != 460 || !prov.flush();
        prov.close();
        k.SparaOvningar();
    }
    // Has to go before the folder is listed below, where just the backup and the exercise file are
    // expected.
    QFile::remove(miljo.sokvag("prov"));
    ASSERT_TRUE(provetFallerade) << "the size limit did not make writes fail";

    EXPECT_EQ(miljo.lasFil("ovn.rsd"), gammal);
    EXPECT_EQ(miljo.lasFil("ovn.bak"), gammal);
    EXPECT_EQ(QDir().entryList(QDir::Files | QDir::Hidden), (QStringList{"ovn.bak", "ovn.rsd"}));

    k.SparaOvningar(); // with room again the save goes through
    EXPECT_EQ(miljo.lasFil("ovn.rsd"), kodaOvningar(k.Ovningslista()));
}

namespace {

// What a save that cannot write leaves: the old file whole, no temporary beside it, and the reason.
struct Sparforsok {
    Sparfel fel;
    QByteArray rsd;
    QStringList filer;
};

// Saves five new exercises in mapp and gathers what is left there. The save comes first; reading
// the file and listing the folder follow while mapp is still the current directory, which is then
// set back. If ovn.rsd cannot be opened, rsd stays empty.
Sparforsok sparaNytt(const QString& mapp) {
    QList<TOvningspost> nya;
    for (quint16 n = 1; n <= 5; ++n)
        nya.append(ovning(n, 1));
    TTextKlass k(nya, {});
    const QString forra = QDir::currentPath();
    QDir::setCurrent(mapp); // through the mounts made on it
    Sparforsok s{k.SparaOvningar(), {}, {}};
    QFile f(QStringLiteral("ovn.rsd"));
    if (f.open(QIODevice::ReadOnly))
        s.rsd = f.readAll();
    s.filer = QDir().entryList(QDir::Files | QDir::Hidden);
    QDir::setCurrent(forra);
    return s;
}

} // namespace

TEST_F(Katalogfiler, ASaveThatCannotWriteKeepsTheOldFileAndSaysWhy) {
    const QByteArray gammal = ovnPost(1, "Gammal", 2, 1);
    const struct {
        const char* namn;
        std::function<bool(Skrivskydd&, const QString& mapp)> skydda;
        Sparfel fel;
        QStringList filer;
    } fall[] = {
        {"read-only file",
         [](Skrivskydd& s, const QString& m) { return s.filSkrivskyddad(m + "/ovn.rsd"); },
         Sparfel::FilSkrivskyddad,
         {"ovn.bak", "ovn.rsd"}},
        {"read-only folder and file",
         [](Skrivskydd& s, const QString& m) {
             return s.filSkrivskyddad(m + "/ovn.rsd") && s.mappSkrivskyddad(m);
         },
         Sparfel::FilSkrivskyddad,
         {"ovn.rsd"}},
        {"full disk",
         [&](Skrivskydd& s, const QString& m) {
             // One page: the old file fills it, nothing more can be written.
             if (!s.litenDisk(m, 4096))
                 return false;
             QFile f(m + "/ovn.rsd");
             return f.open(QIODevice::WriteOnly) && f.write(gammal) == gammal.size();
         },
         Sparfel::DiskFull,
         {"ovn.rsd"}},
    };
    // Cases that cannot be set up on this machine are gathered here while the others still run;
    // skipping at the first would leave the rest untested.
    QString utelamnade;
    for (const auto& c : fall) {
        SCOPED_TRACE(c.namn);
        const QString mapp = miljo.sokvag(QStringLiteral("fall"));
        // The cases share one folder. Without clearing it, the ovn.bak of the first case would
        // turn up in the file list of the next.
        QDir(mapp).removeRecursively();
        QDir().mkpath(mapp);
        {
            QFile f(mapp + "/ovn.rsd");
            ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(gammal) == gammal.size());
        }
        // Declared inside the loop, so that the protection of one case is gone before the next
        // pass clears the folder.
        Skrivskydd skydd;
        if (!c.skydda(skydd, mapp)) {
            utelamnade += QStringLiteral("%1 (%2); ").arg(QLatin1String(c.namn), skydd.varfor);
            continue;
        }
        const Sparforsok s = sparaNytt(mapp);
        EXPECT_EQ(s.fel, c.fel);
        EXPECT_EQ(s.rsd, gammal);
        EXPECT_EQ(s.filer, c.filer);
    }
    if (!utelamnade.isEmpty())
        GTEST_SKIP() << "left out: " << utelamnade.toStdString();
}

// A folder that takes no new file: a writable exercise file is rewritten where it is, after a
// backup where one can be made (a writable ovn.bak there), and without one otherwise.
TEST_F(Katalogfiler, InAReadOnlyFolderAWritableFileIsWrittenInPlace) {
    const QByteArray gammal = ovnPost(1, "Gammal", 2, 1);
    for (bool medKopia : {true, false}) {
        SCOPED_TRACE(medKopia ? "with ovn.bak" : "without ovn.bak");
        // Each pass has its own folder, so the backup from the first cannot be found by the
        // second.
        const QString mapp = miljo.sokvag(medKopia ? QStringLiteral("med") : QStringLiteral("utan"));
        QDir().mkpath(mapp);
        QStringList skrivbara{"ovn.rsd"};
        for (const QString& namn : QStringList{"ovn.rsd", medKopia ? "ovn.bak" : QString()}) {
            if (namn.isEmpty())
                continue;
            QFile f(mapp + '/' + namn);
            // The backup must exist before the folder is locked, since no file can be added later.
            // It starts as "x", so finding gammal in it afterwards proves that this save wrote it.
            ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(namn == "ovn.rsd" ? gammal : "x"));
        }
        if (medKopia)
            skrivbara.append("ovn.bak");
        Skrivskydd skydd;
        if (!skydd.mappSkrivskyddad(mapp, skrivbara))
            GTEST_SKIP() << "no read-only folder here: " << skydd.varfor.toStdString();
        const Sparforsok s = sparaNytt(mapp);
        // A missing backup is no error here: both passes report Inget, and all five new exercises
        // are in the file.
        EXPECT_EQ(s.fel, Sparfel::Inget);
        EXPECT_EQ(avkodaOvningar(s.rsd).size(), 5);
        EXPECT_EQ(s.filer, medKopia ? QStringList({"ovn.bak", "ovn.rsd"}) : QStringList{"ovn.rsd"});
        if (medKopia) {
            QFile kopia(mapp + "/ovn.bak");
            ASSERT_TRUE(kopia.open(QIODevice::ReadOnly));
            EXPECT_EQ(kopia.readAll(), gammal);
        }
    }
}

// A save that was killed left its temporaries beside both files; the next save removes them and
// nothing else.
TEST_F(Katalogfiler, TheNextSaveRemovesTheTemporariesOfAKilledOne) {
    miljo.skrivFil("ovn.rsd", ovnPost(1, "A", 1, 1));
    // Only a file name followed by ".sparas-" counts as a temporary. The last two names each share
    // one part of that pattern, the beginning or the word, and must be left alone.
    for (const char* namn : {"ovn.rsd.sparas-1x2y3z", "ovn.bak.sparas-abc", "ovn.rsd.gammal", "sparas-ovn"})
        miljo.skrivFil(namn, "halv");
    auto k = lasKatalog();
    EXPECT_EQ(k->SparaOvningar(), Sparfel::Inget);
    EXPECT_EQ(QDir().entryList(QDir::Files | QDir::Hidden),
              (QStringList{"ovn.bak", "ovn.rsd", "ovn.rsd.gammal", "sparas-ovn"}));
}
