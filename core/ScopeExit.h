// Cleanup tied to the end of a scope, so that it is written once for every
// way out: ScopeExit runs on any exit, ScopeFail only when the scope is left
// by an exception (an undo of a half-done change).
//
// Leaving by an exception, a cleanup that fails is dropped: the error in
// flight is the one worth reporting, and a second one out of a destructor
// would end the process. Leaving normally, ScopeExit lets its cleanup's error
// through, as the same call at the end of the scope would. Whether an
// exception is leaving is told by the count of exceptions in flight, so a
// guard inside a destructor that runs during unwinding still sees its own
// scope end normally. Meant for local variables only: ScopeExit's destructor
// may throw.
#pragma once

#include <exception>
#include <type_traits>
#include <utility>

namespace diradev {

template <class F> class [[nodiscard]] ScopeExit {
  public:
    explicit ScopeExit(F cleanup) noexcept(std::is_nothrow_move_constructible_v<F>)
        : m_cleanup(std::move(cleanup)) {}
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

    ~ScopeExit() noexcept(false) {
        if (!m_armed)
            return;
        if (std::uncaught_exceptions() == m_inFlight) {
            m_cleanup();
            return;
        }
        try {
            m_cleanup();
        } catch (...) {
        }
    }

    // The cleanup is no longer wanted (the scope got past what it undoes).
    void Dismiss() noexcept { m_armed = false; }

  private:
    F m_cleanup;
    int m_inFlight = std::uncaught_exceptions();
    bool m_armed = true;
};

template <class F> class [[nodiscard]] ScopeFail {
  public:
    explicit ScopeFail(F undo) noexcept(std::is_nothrow_move_constructible_v<F>)
        : m_undo(std::move(undo)) {}
    ScopeFail(const ScopeFail&) = delete;
    ScopeFail& operator=(const ScopeFail&) = delete;

    ~ScopeFail() {
        if (std::uncaught_exceptions() == m_inFlight)
            return;
        try {
            m_undo();
        } catch (...) {
        }
    }

  private:
    F m_undo;
    int m_inFlight = std::uncaught_exceptions();
};

} // namespace diradev
