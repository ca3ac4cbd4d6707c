/*
 * Supplies the clock-seeded source of random draws: a Mersenne Twister is seeded once at
 * construction and then gives uniform integers on request.
 */
#include "core/slumpkalla.h"

#include <chrono>
#include <random>

namespace {

class Klockslump final : public Slumpkalla {
public:
    Klockslump() {
        const auto vagg = std::chrono::system_clock::now().time_since_epoch().count();
        const auto stadig = std::chrono::steady_clock::now().time_since_epoch().count();
        std::seed_seq fro{static_cast<quint32>(vagg), static_cast<quint32>(static_cast<quint64>(vagg) >> 32),
                          static_cast<quint32>(stadig)};
        motor_.seed(fro);
    }
    quint32 dra(quint32 n) override {
        // With n = 0 the bound n - 1 would wrap round to the largest quint32.
        if (n == 0)
            return 0;
        return std::uniform_int_distribution<quint32>(0, n - 1)(motor_);
    }

private:
    std::mt19937 motor_;
};

} // namespace

std::unique_ptr<Slumpkalla> skapaKlockslump() {
    return std::make_unique<Klockslump>();
}
