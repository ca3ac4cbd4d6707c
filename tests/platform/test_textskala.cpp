/*
 * Checks with two tables that standardpunkter() gives a desktop's default font size and that
 * faktor() turns a font size and such a default into a scale from one to two.
 */
#include "core/textskala.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

TEST(Textskala, EachDesktopHasTheDefaultItShips) {
    const struct {
        const char* skrivbord;
        double punkter;
    } fall[] = {
        {"KDE", 10},  {"GNOME", 11}, {"ubuntu:GNOME", 11}, {"GNOME-Classic:GNOME", 11},
        {"XFCE", 10}, {"xfce", 10},  {"MATE", 10},         {"X-Cinnamon", 9},
        {"", 9},      {"ICEWM", 9},  {"sway", 9},          {"LXQt", 9},
    };
    // Whole numbers are exact as doubles, so plain equality will do here.
    for (const auto& c : fall)
        EXPECT_EQ(textskala::standardpunkter(QString::fromLatin1(c.skrivbord)), c.punkter) << c.skrivbord;
}

TEST(Textskala, TheFactorIsTheRatioNeverBelowOneAndCapped) {
    const struct {
        double punkter, standard, faktor;
    } fall[] = {
        {10, 10, 1}, {16, 10, 1.6}, {13.2, 11, 1.2}, {12, 9, 12.0 / 9}, // larger than the default
        {9, 10, 1},  {6, 11, 1},                                        // smaller: never scaled down
        {30, 10, 2}, {20, 10, 2},                                       // at most two
        {-1, 10, 1}, {0, 10, 1},                                        // a font sized in pixels
    };
    // 13.2 / 11 need not give the very double written as 1.2; this comparison allows a few units
    // in the last place.
    for (const auto& c : fall)
        EXPECT_DOUBLE_EQ(textskala::faktor(c.punkter, c.standard), c.faktor)
            << c.punkter << " / " << c.standard;
}

} // namespace
