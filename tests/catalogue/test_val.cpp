// The choice of the next exercise and film, with scripted draws.

#include "core/textklass.h"
#include "tests/support/falsk_slumpkalla.h"

#include <gtest/gtest.h>

namespace {

const QString kNicke = QStringLiteral("Nicke");
const QString kLotta = QStringLiteral("Lotta");

// A draw over 100 that asks for the prioritized class, and one that asks for the normal class.
constexpr quint32 kPrio = 0;
// The highest value a draw over 100 can give. Any value from 74 up asks for the normal class.
constexpr quint32 kNormal = 99;

// Each test builds a catalogue with bygg, queues the coming draws with svara and then chooses. The
// catalogue's random source and the fixture share skript: answers are taken from svar, and the
// bounds asked for gather in fragor. Comparing these bounds shows how many candidates the code saw
// at each step, not just what it picked.
class Val : public ::testing::Test {
protected:
    // May be called again within a test: the new catalogue gets the same script, so unused answers
    // and unread questions carry over.
    void bygg(const QList<TOvningspost>& ovningar, const QList<TFilmpost>& filmer) {
        katalog = std::make_unique<TTextKlass>(ovningar, filmer, std::make_unique<FalskSlumpkalla>(skript));
    }
    void svara(std::initializer_list<quint32> svar) { skript->svar.insert(skript->svar.end(), svar); }
    // Empties the record as it returns it, so each check covers only the draws since the check
    // before.
    std::vector<quint32> fragor() {
        auto ut = skript->fragor;
        skript->fragor.clear();
        return ut;
    }
    quint16 prioritet(quint16 nummer) const { return katalog->HamtaOvning(nummer).Prioritet; }
    // 0xFFFF stands for no current exercise; the tests give no exercise that number.
    quint16 aktuell() const { return katalog->Aktuell() ? katalog->Aktuell()->Nummer : 0xFFFF; }
    QList<quint16> prioriteter() const {
        QList<quint16> ut;
        for (const auto& p : katalog->Ovningslista())
            ut.append(p.Prioritet);
        return ut;
    }
    // An answer left over means that the code made fewer draws than the test expected, even if the
    // film was right.
    void TearDown() override { EXPECT_TRUE(skript->svar.empty()) << "scripted draws left over"; }

    std::shared_ptr<Slumpskript> skript = std::make_shared<Slumpskript>();
    std::unique_ptr<TTextKlass> katalog;
};

} // namespace

TEST_F(Val, TheClassDrawIs74In100) {
    bygg({ovning(1, 1), ovning(2, 2)}, {film(10, 1, kNicke), film(20, 2, kNicke)});
    struct Fall {
        quint32 r;
        quint16 film;
    };
    // 73 and 74 are the two sides of the limit. Each class has one exercise, already marked shown
    // when its class comes up the second time, so the loop also needs a run-out class to start
    // waiting again.
    for (const Fall& f : {Fall{0, 10}, Fall{73, 10}, Fall{74, 20}, Fall{99, 20}}) {
        svara({f.r, 0});
        EXPECT_EQ(katalog->ValjNastaFilm(kNicke), f.film) << "r = " << f.r;
    }
}

TEST_F(Val, TwoPrioritizedExercisesComeInCyclesOfTwo) {
    bygg({ovning(1, 1), ovning(2, 1), ovning(3, 2)},
         {film(11, 1, kNicke), film(12, 2, kNicke), film(13, 3, kNicke)});
    svara({kPrio, 1});
    EXPECT_EQ(katalog->ValjNastaFilm(kNicke), 12);
    svara({kPrio, 0});
    EXPECT_EQ(katalog->ValjNastaFilm(kNicke), 11);
    // The second number of each pair is how many still wait: two, then one. After the second
    // choice both stay marked 3; they are released only when the next choice finds nobody waiting,
    // which is why the bound is 2 again in the third.
    EXPECT_EQ(fragor(), (std::vector<quint32>{100, 2, 100, 1}));
    EXPECT_EQ(prioriteter(), (QList<quint16>{3, 3, 2}));
    // The cycle is over: both wait again and the same exercise may come twice in a row.
    svara({kPrio, 0});
    EXPECT_EQ(katalog->ValjNastaFilm(kNicke), 11);
    EXPECT_EQ(fragor(), (std::vector<quint32>{100, 2}));
    EXPECT_EQ(prioriteter(), (QList<quint16>{3, 1, 2}));
    EXPECT_EQ(aktuell(), 1);
    EXPECT_EQ(katalog->VantarPrio(), 1);
}

TEST_F(Val, ASingleNormalExerciseComesEveryTime) {
    bygg({ovning(1, 1), ovning(2, 2)}, {film(10, 1, kNicke), film(20, 2, kNicke)});
    for (int i = 0; i < 3; ++i) {
        svara({kNormal, 0});
        EXPECT_EQ(katalog->ValjNastaFilm(kNicke), 20);
        // Still 4 after every round: the mark is lifted to make the exercise available and set
        // again once it is chosen.
        EXPECT_EQ(prioritet(2), 4);
    }
    EXPECT_EQ(prioritet(1), 1);
}

TEST_F(Val, WithOnlyNormalExercisesSelectedEveryChoiceIsNormal) {
    bygg({ovning(1, 1, 0), ovning(2, 2), ovning(3, 2)},
         {film(10, 1, kNicke), film(20, 2, kNicke), film(30, 3, kNicke)});
    // The draw asks for the prioritized class, but its only exercise is not selected, so the
    // normal class is used. The draw over 100 is made all the same.
    svara({kPrio, 1});
    EXPECT_EQ(katalog->ValjNastaFilm(kNicke), 30);
    svara({kPrio, 0});
    EXPECT_EQ(katalog->ValjNastaFilm(kNicke), 20);
    EXPECT_EQ(fragor(), (std::vector<quint32>{100, 2, 100, 1}));
    EXPECT_EQ(prioritet(1), 1);
}

TEST_F(Val, ARunOutClassWaitsAgainSelectedOrNot) {
    // The film list is empty on purpose: ValjOvning looks at exercises alone, and its argument
    // names the class, true for prioritized.
    bygg({ovning(1, 1, 0), ovning(2, 1), ovning(3, 1), ovning(4, 2), ovning(5, 2, 0), ovning(6, 2)}, {});
    katalog->SattPrioritet(1, 3); // unselected, shown
    katalog->SattPrioritet(3, 3);
    katalog->SattPrioritet(5, 4); // unselected, shown
    katalog->SattPrioritet(6, 4);
    // The bound recorded for this draw is 1, although SattPrioritet does not recount. ValjOvning
    // must therefore count the waiting exercises itself before it draws.
    svara({0});
    ASSERT_TRUE(katalog->ValjOvning(true));
    EXPECT_EQ(aktuell(), 2);
    EXPECT_EQ(prioriteter(), (QList<quint16>{3, 3, 3, 2, 4, 4}));
    // No prioritized exercise waits: all of them wait again, the unselected one too; the normal
    // class still has one waiting and keeps its marks.
    svara({1});
    ASSERT_TRUE(katalog->ValjOvning(true));
    EXPECT_EQ(aktuell(), 3);
    EXPECT_EQ(fragor(), (std::vector<quint32>{1, 2}));
    EXPECT_EQ(prioriteter(), (QList<quint16>{1, 1, 3, 2, 4, 4}));
    svara({0});
    ASSERT_TRUE(katalog->ValjOvning(false));
    EXPECT_EQ(aktuell(), 4);
    svara({1});
    ASSERT_TRUE(katalog->ValjOvning(false));
    EXPECT_EQ(aktuell(), 6);
    EXPECT_EQ(fragor(), (std::vector<quint32>{1, 2}));
    EXPECT_EQ(prioriteter(), (QList<quint16>{1, 1, 3, 2, 2, 4}));
}

TEST_F(Val, ExercisesWithoutAFilmOfTheModelArePassedOverAndMarkedShown) {
    bygg({ovning(1, 1), ovning(2, 1), ovning(3, 1), ovning(4, 2)},
         {film(10, 1, kNicke), film(20, 2, kLotta), film(30, 3, kLotta), film(31, 3, kNicke),
          film(40, 4, kNicke)});
    // The class is drawn once. Index 1 of three is exercise 2, which has only Lotta and is marked
    // shown; index 1 of the remaining two, 1 and 3, is exercise 3 with film 31.
    svara({kPrio, 1, 1});
    const quint16 f = katalog->ValjNastaFilm(kNicke);
    EXPECT_EQ(f, 31);
    EXPECT_EQ(katalog->HamtaFilm(f).Modell, kNicke);
    EXPECT_EQ(fragor(), (std::vector<quint32>{100, 3, 2}));
    EXPECT_EQ(prioriteter(), (QList<quint16>{1, 3, 3, 2}));
    EXPECT_EQ(aktuell(), 3);
}

TEST_F(Val, RandomModelIsDrawnFromTheFilmsOfTheChosenExercise) {
    // Filmlista is in reverse file order: 22 (Lotta), 21 (Nicke).
    bygg({ovning(1, 1), ovning(2, 1)}, {film(21, 2, kNicke), film(22, 2, kLotta)});
    // The draws in turn: class, exercise 1, exercise 2 as the only one left, then index 1 of its
    // two films, which is Nicke.
    svara({kPrio, 0, 0, 1});
    EXPECT_EQ(katalog->ValjNastaFilm(kSlumpmassig), 21);
    // Exercise 1 has no film: no model draw, the next exercise is tried and the draw made for it.
    EXPECT_EQ(fragor(), (std::vector<quint32>{100, 2, 1, 2}));
    EXPECT_EQ(prioriteter(), (QList<quint16>{3, 3}));
    svara({kPrio, 1, 0});
    EXPECT_EQ(katalog->ValjNastaFilm(kSlumpmassig), 22);
}

TEST_F(Val, TheDrawnModelGivesTheFirstFilmOfThatModel) {
    // Filmlista: 11 (Nicke), 12 (Lotta), 10 (Nicke); the draw weighs models by their films.
    bygg({ovning(1, 1)}, {film(10, 1, kNicke), film(12, 1, kLotta), film(11, 1, kNicke)});
    // Index 2 is film 10, but it only decides the model. The search for Nicke then starts from the
    // top of the list and meets film 11 first. The bound is 3, one for each film, so Nicke has two
    // chances in three.
    svara({kPrio, 0, 2});
    EXPECT_EQ(katalog->ValjNastaFilm(kSlumpmassig), 11);
    EXPECT_EQ(fragor(), (std::vector<quint32>{100, 1, 3}));
}

TEST_F(Val, TheRandomSettingIsMatchedExactly) {
    const QString liten = QStringLiteral("slumpmässig");
    bygg({ovning(1, 1), ovning(2, 1)}, {film(10, 1, kNicke), film(20, 2, liten)});
    svara({kPrio, 0, 0});
    EXPECT_EQ(katalog->ValjNastaFilm(liten), 20); // a model's name: no model draw
    EXPECT_EQ(fragor(), (std::vector<quint32>{100, 2, 1}));
    svara({kPrio});
    // Neither the setting nor a model in the list, so the choice ends after the class draw.
    EXPECT_EQ(katalog->ValjNastaFilm(QStringLiteral("SLUMPMÄSSIG")), kIngenFilm);
}

TEST_F(Val, NoChoicePossibleEndsWithNoFilm) {
    struct Fall {
        const char* namn;
        QList<TOvningspost> ovningar;
        QList<TFilmpost> filmer;
        QString modell;
    };
    // Every case must end after the single class draw, whichever class is asked for, and leave the
    // priorities untouched. The data also fix two limits: Vald 2 does not count as selected, and
    // model names are compared with regard to case.
    const QList<Fall> fall = {
        {"empty catalogue", {}, {}, kNicke},
        {"nothing selected",
         {ovning(1, 1, 0), ovning(2, 2, 2)},
         {film(1, 1, kNicke), film(2, 2, kNicke)},
         kNicke},
        {"priorities outside 1..4",
         {ovning(1, 0), ovning(2, 5)},
         {film(1, 1, kNicke), film(2, 2, kNicke)},
         kNicke},
        {"no film file", {ovning(1, 1), ovning(2, 2)}, {}, kNicke},
        {"model nobody has", {ovning(1, 1), ovning(2, 2)}, {film(1, 1, kNicke)}, QStringLiteral("nicke")},
        {"random model, selected exercises without films",
         {ovning(1, 1), ovning(2, 2), ovning(3, 1, 0)},
         {film(3, 3, kNicke)},
         kSlumpmassig},
    };
    for (const Fall& f : fall) {
        SCOPED_TRACE(f.namn);
        bygg(f.ovningar, f.filmer);
        const auto fore = prioriteter();
        svara({kPrio});
        EXPECT_EQ(katalog->ValjNastaFilm(f.modell), kIngenFilm);
        svara({kNormal});
        EXPECT_EQ(katalog->ValjNastaFilm(f.modell), kIngenFilm);
        EXPECT_EQ(prioriteter(), fore);
        skript->fragor.clear();
    }
}

TEST_F(Val, ValjOvningWithoutSelectedExercisesChangesNothing) {
    bygg({ovning(1, 1, 0), ovning(2, 9)}, {});
    EXPECT_FALSE(katalog->ValjOvning(true));
    EXPECT_FALSE(katalog->ValjOvning(false));
    // A failed choice keeps the current exercise, here the first of the list as set when the
    // catalogue was built.
    EXPECT_EQ(aktuell(), 1);
    EXPECT_EQ(prioriteter(), (QList<quint16>{1, 9}));
    EXPECT_TRUE(fragor().empty());
}

TEST_F(Val, AClassWithoutFilmsOfTheModelGivesWayToTheOther) {
    // Only the normal exercise has a film of Nicke: the prioritized draw would cycle for ever.
    bygg({ovning(1, 1), ovning(2, 1), ovning(3, 2)}, {film(10, 1, kLotta), film(30, 3, kNicke)});
    svara({kPrio, 0});
    EXPECT_EQ(katalog->ValjNastaFilm(kNicke), 30);
    EXPECT_EQ(fragor(), (std::vector<quint32>{100, 1}));
    // Exercises 1 and 2 keep priority 1: a class without a usable film is left before any of its
    // exercises is drawn or marked.
    EXPECT_EQ(prioriteter(), (QList<quint16>{1, 1, 4}));
    // Under the random setting a class whose exercises have no film at all gives way likewise.
    bygg({ovning(1, 2), ovning(2, 1)}, {film(20, 2, kLotta)});
    svara({kNormal, 0, 0});
    EXPECT_EQ(katalog->ValjNastaFilm(kSlumpmassig), 20);
}

TEST_F(Val, HittaFilmFindsTheFilmOfOneExerciseAndChangesNoPriority) {
    bygg({ovning(1, 1), ovning(2, 2), ovning(3, 1)},
         {film(10, 1, kNicke), film(11, 1, kLotta), film(20, 2, kLotta), film(30, 3, kNicke)});
    // Marked as shown beforehand, to check that a preview also finds such an exercise and does not
    // release it.
    katalog->SattPrioritet(3, 3);
    const auto fore = prioriteter();
    EXPECT_EQ(katalog->HittaFilm(3, kNicke), 30);
    EXPECT_EQ(aktuell(), 3);
    EXPECT_EQ(katalog->HittaFilm(2, kLotta), 20);
    EXPECT_EQ(aktuell(), 2);
    EXPECT_EQ(prioriteter(), fore);
    EXPECT_TRUE(fragor().empty());
}

TEST_F(Val, HittaFilmDrawsTheRandomModelAmongTheFilmsOfTheCurrentExercise) {
    bygg({ovning(1, 1), ovning(2, 2)}, {film(10, 1, kNicke), film(11, 1, kLotta), film(20, 2, kLotta)});
    ASSERT_EQ(aktuell(), 1);
    // Films of exercise 1 in list order: 11 (Lotta), 10 (Nicke).
    svara({0});
    // The model is drawn before the current exercise changes: the bound 2 counts the films of
    // exercise 1, and index 0 gives Lotta. Only then is exercise 2 searched for a film of Lotta,
    // and it becomes current.
    EXPECT_EQ(katalog->HittaFilm(2, kSlumpmassig), 20);
    EXPECT_EQ(fragor(), (std::vector<quint32>{2}));
    // Exercise 2 is current now; it has only Lotta.
    svara({0});
    EXPECT_EQ(katalog->HittaFilm(2, kSlumpmassig), 20);
    EXPECT_EQ(fragor(), (std::vector<quint32>{1}));
    // Makes exercise 1 current again, so that the next draw is once more between Lotta and Nicke.
    ASSERT_EQ(katalog->HittaFilm(1, kNicke), 10);
    svara({1}); // Nicke, which exercise 2 has not
    EXPECT_EQ(katalog->HittaFilm(2, kSlumpmassig), kIngenFilm);
    // A search that finds no film also clears the current exercise, which leaves the next random
    // search without films to draw from.
    EXPECT_EQ(katalog->Aktuell(), nullptr);
    EXPECT_EQ(fragor(), (std::vector<quint32>{2}));
    // With no current exercise the setting stays "Slumpmässig" and finds nothing.
    EXPECT_EQ(katalog->HittaFilm(2, kSlumpmassig), kIngenFilm);
    EXPECT_TRUE(fragor().empty());
    EXPECT_EQ(prioriteter(), (QList<quint16>{1, 2}));
}

TEST_F(Val, HittaFilmForAFilmWithoutItsExercise) {
    bygg({ovning(1, 1)}, {film(70, 7, kNicke)});
    // The film decides the result: it is found by its exercise number even though exercise 7 is
    // not in the list, and there is then no current exercise.
    EXPECT_EQ(katalog->HittaFilm(7, kNicke), 70);
    EXPECT_EQ(katalog->Aktuell(), nullptr);
}

TEST_F(Val, SettersChangeTheFirstEntryAndDoNotRecount) {
    bygg({ovning(2, 1), ovning(2, 1), ovning(5, 2)}, {});
    katalog->SattVald(2, 0);
    katalog->SattPrioritet(5, 1);
    // Positions count from 0, so this reaches the second exercise 2, which a lookup by number
    // cannot.
    katalog->SattPrioritetVid(1, 2);
    katalog->SattVald(99, 0);        // no such exercise
    katalog->SattPrioritetVid(3, 1); // no such position
    EXPECT_EQ(katalog->Ovningslista()[0].Vald, 0);
    EXPECT_EQ(katalog->Ovningslista()[1].Vald, 1);
    EXPECT_EQ(prioriteter(), (QList<quint16>{1, 2, 1}));
    // Still the counts from when the catalogue was built. After RaknaKlasser the first entry is
    // unselected, the second is normal and exercise 5 is prioritized, one waiting in each class.
    EXPECT_EQ(katalog->VantarPrio(), 2);
    EXPECT_EQ(katalog->VantarNormal(), 1);
    katalog->RaknaKlasser();
    EXPECT_EQ(katalog->VantarPrio(), 1);
    EXPECT_EQ(katalog->VantarNormal(), 1);
}

TEST_F(Val, SlumpaModellKeepsTheSettingWithoutFilms) {
    bygg({}, {film(1, 1, kNicke)});
    QString modell = kSlumpmassig;
    // The argument is changed in place when a model is drawn. The film does not help here, since
    // no exercise is current.
    katalog->SlumpaModell(modell); // no current exercise
    EXPECT_EQ(modell, kSlumpmassig);
    EXPECT_TRUE(fragor().empty());
}
