#include "WaitFor.h"

#include <thread>

namespace diradev::test {

bool WaitFor(const std::function<bool()>& condition, int timeoutMs, int stepMs) {
    auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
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
