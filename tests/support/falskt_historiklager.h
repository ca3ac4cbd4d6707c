/*
 * Keeps the written events in a plain vector that a test can also read directly. las and av hand
 * out copies, so inside the class only skriv and rensa change what is stored.
 */
#pragma once

#include "core/historik.h"

#include <algorithm>
#include <vector>

// The history in memory: every event written, in order.
class FalsktHistoriklager : public historik::Historiklager {
public:
    void skriv(const historik::Handelse& h) override { handelser.push_back(h); }
    // The range is half-open: an event at exactly fran is returned, one at exactly till is not.
    std::vector<historik::Handelse> las(const QDateTime& fran, const QDateTime& till) override {
        std::vector<historik::Handelse> ut;
        for (const historik::Handelse& h : handelser)
            if (h.tid >= fran && h.tid < till)
                ut.push_back(h);
        // Events may have been written out of time order; a stable sort keeps those with equal
        // times as written.
        std::stable_sort(ut.begin(), ut.end(), [](const auto& a, const auto& b) { return a.tid < b.tid; });
        return ut;
    }
    // An event at exactly grans stays.
    void rensa(const QDateTime& grans) override {
        std::erase_if(handelser, [&](const historik::Handelse& h) { return h.tid < grans; });
    }
    // The events of one kind.
    std::vector<historik::Handelse> av(historik::Slag s) const {
        std::vector<historik::Handelse> ut;
        std::copy_if(handelser.begin(), handelser.end(), std::back_inserter(ut),
                     [s](const historik::Handelse& h) { return h.slag == s; });
        return ut;
    }

    std::vector<historik::Handelse> handelser;
};
