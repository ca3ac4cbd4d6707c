#pragma once

#include "core/samtal.h"

#include <map>

// Streams that take sound or pictures, fired by the test: each capture is kept under a number until
// it ends. An unreachable source answers nothing.
class FalskFangstkalla : public Fangstkalla {
public:
    std::optional<std::vector<Fangst>> fangster() override {
        ++fragor;
        if (!nabar)
            return std::nullopt;
        std::vector<Fangst> alla;
        for (const auto& [nummer, f] : pagaende)
            alla.push_back(f);
        return alla;
    }

    // A capture begins; its number ends it.
    int borja(const Fangst& f) {
        pagaende[++senaste_] = f;
        return senaste_;
    }
    void sluta(int nummer) { pagaende.erase(nummer); }

    std::map<int, Fangst> pagaende;
    bool nabar = true;
    int fragor = 0;

private:
    int senaste_ = 0;
};
