// The choice with the real generator over many draws. The bounds lie more than ten standard
// deviations from the expected values, so the test does not fail by chance.

#include "core/textklass.h"
#include "tests/support/falsk_slumpkalla.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

const QString kNicke = QStringLiteral("Nicke");
const QString kLotta = QStringLiteral("Lotta");
constexpr int kDrag = 20000;

// Exercises 1..4 prioritized, 5..10 normal; films 100 + n by Nicke and 200 + n by Lotta.
TTextKlass katalog() {
    QList<TOvningspost> ovningar;
    QList<TFilmpost> filmer;
    for (quint16 n = 1; n <= 10; ++n) {
        ovningar.append(ovning(n, n <= 4 ? 1 : 2));
        filmer.append(film(100 + n, n, kNicke));
        filmer.append(film(200 + n, n, kLotta));
    }
    return TTextKlass(ovningar, filmer);
}

// Every run of `storlek` consecutive choices of a class, from the start, shows each exercise once.
void vantaCykler(const std::vector<quint16>& val, std::size_t storlek) {
    for (std::size_t start = 0; start < val.size(); start += storlek) {
        const std::size_t slut = std::min(val.size(), start + storlek);
        const std::set<quint16> olika(val.begin() + start, val.begin() + slut);
        ASSERT_EQ(olika.size(), slut - start) << "an exercise came twice within a cycle at " << start;
    }
}

} // namespace

TEST(ValStatistik, PrioritizedShareAndCycles) {
    TTextKlass k = katalog();
    std::vector<quint16> prio, normal;
    for (int i = 0; i < kDrag; ++i) {
        const TFilmpost f = k.HamtaFilm(k.ValjNastaFilm(kNicke));
        ASSERT_EQ(f.Modell, kNicke);
        ASSERT_EQ(f.Ovning, k.Aktuell()->Nummer);
        (f.Ovning <= 4 ? prio : normal).push_back(f.Ovning);
    }
    const double andel = double(prio.size()) / kDrag; // 0.74, standard deviation 0.0031
    EXPECT_GT(andel, 0.70);
    EXPECT_LT(andel, 0.78);
    vantaCykler(prio, 4);
    vantaCykler(normal, 6);
}

TEST(ValStatistik, RandomModelIsDrawnAmongTheFilms) {
    TTextKlass k = katalog();
    std::map<QString, int> modeller;
    for (int i = 0; i < kDrag; ++i) {
        const TFilmpost f = k.HamtaFilm(k.ValjNastaFilm(kSlumpmassig));
        ASSERT_EQ(f.Ovning, k.Aktuell()->Nummer);
        ++modeller[f.Modell];
    }
    ASSERT_EQ(modeller.size(), 2u);
    EXPECT_GT(modeller[kNicke], kDrag * 0.45); // 0.5, standard deviation 0.0035
    EXPECT_LT(modeller[kNicke], kDrag * 0.55);
}

TEST(ValStatistik, ClockGeneratorIsUniform) {
    auto slump = skapaKlockslump();
    std::map<quint32, int> antal;
    for (int i = 0; i < 70000; ++i)
        ++antal[slump->dra(7)];
    ASSERT_EQ(antal.size(), 7u);
    EXPECT_EQ(antal.rbegin()->first, 6u);
    for (const auto& [r, n] : antal) {
        EXPECT_GT(n, 9000) << r; // 10000, standard deviation 93
        EXPECT_LT(n, 11000) << r;
    }
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(slump->dra(1), 0u);
}
