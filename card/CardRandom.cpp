#include "card/CardRandom.h"

#include "core/Exception.h"

#include <chrono>
#include <random>

namespace diradev {

namespace {
std::mt19937& Generator() {
    static std::mt19937 generator(static_cast<std::mt19937::result_type>(
        std::chrono::system_clock::now().time_since_epoch().count()));
    return generator;
}
// Seeded as the program starts, not at the first draw.
[[maybe_unused]] const bool seeded = (Generator(), true);
} // namespace

int CardRandom(int range) {
    if (range < 1)
        throw ERangeError("Random range must be at least 1");
    return std::uniform_int_distribution<int>(0, range - 1)(Generator());
}

} // namespace diradev
