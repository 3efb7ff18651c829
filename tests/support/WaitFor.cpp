#include "WaitFor.h"

#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#define DIRADEV_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DIRADEV_TEST_SANITIZED 1
#endif
#endif

namespace diradev::test {

int TimeScale() {
#ifdef DIRADEV_TEST_SANITIZED
    // AddressSanitizer with UndefinedBehaviorSanitizer: two to five times
    // slower, and a leak check at every exit.
    return 5;
#else
    return 1;
#endif
}

int Scaled(int ms) {
    return ms * TimeScale();
}

bool WaitFor(const std::function<bool()>& condition, int timeoutMs, int stepMs) {
    auto end = Clock::now() + std::chrono::milliseconds(Scaled(timeoutMs));
    for (;;) {
        if (condition())
            return true;
        if (Clock::now() >= end)
            return false;
        Sleep(stepMs);
    }
}

void Sleep(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace diradev::test
