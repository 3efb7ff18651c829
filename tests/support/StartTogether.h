// Processes that start at one moment, for races that only show between
// processes (a lock file, a single-instance guard).
#pragma once

#include <functional>
#include <string>

namespace diradev::test {

// Forks `runs` children. Each runs `prepare` (when given), waits until all
// are forked, then runs `run`, which hands its finding, one character, to
// `answer`; `answer` returns only when every child has answered, so that
// what the child took is still held meanwhile. A child whose run ends
// without an answer answers 'E'. Answers the findings, sorted.
using TAnswer = std::function<void(char)>;
std::string StartTogether(int runs, const std::function<void(const TAnswer& answer)>& run,
                          const std::function<void()>& prepare = {});

} // namespace diradev::test
