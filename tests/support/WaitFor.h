// Waiting on something outside the test program (a server, a child, a
// window) by polling with a deadline.
#pragma once

#include <chrono>
#include <functional>

namespace diradev::test {

using Clock = std::chrono::steady_clock;

// How many times longer a deadline is in this build than in a plain one:
// under the sanitizers every program of the build runs several times slower.
int TimeScale();

// A time that a plain build allows, as this build allows it.
int Scaled(int ms);

// Polls until the condition holds or the time is up (Scaled: the deadline is
// a plain build's); answers the condition.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 20000, int stepMs = 25);

void Sleep(int ms);

} // namespace diradev::test
