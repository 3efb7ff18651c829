// Waiting on something outside the test program (a server, a child, a
// window) by polling with a deadline.
#pragma once

#include <chrono>
#include <functional>

namespace diradev::test {

using Clock = std::chrono::steady_clock;

// Polls until the condition holds or the time is up; answers the condition.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 20000, int stepMs = 25);

void Sleep(int ms);

} // namespace diradev::test
