#include "card/CardRandom.h"

#include "core/Exception.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <random>

namespace diradev {

namespace {
// DIRADEV_RANDOM_SEED, a whole number, makes every run show the same figures
// in the same order and place, so that measurements compare like with like.
std::mt19937::result_type Seed() {
    if (const char* text = std::getenv("DIRADEV_RANDOM_SEED")) {
        char* end = nullptr;
        errno = 0;
        const unsigned long long value = std::strtoull(text, &end, 10);
        if (text[0] >= '0' && text[0] <= '9' && *end == '\0' && errno == 0)
            return static_cast<std::mt19937::result_type>(value);
    }
    return static_cast<std::mt19937::result_type>(
        std::chrono::system_clock::now().time_since_epoch().count());
}

std::mt19937& Generator() {
    static std::mt19937 generator(Seed());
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
