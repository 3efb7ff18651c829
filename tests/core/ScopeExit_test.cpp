/*
 * Checks when the scope guards run their cleanup, and which error gets out when the cleanup itself
 * throws. GuardedScope puts one guard around a body that ends normally or throws; CleanupRuns
 * counts the cleanups, so a single table can cover each pairing of guard and way out. The last two
 * tests pass GuardedScope a throwing cleanup instead.
 */
#include "core/ScopeExit.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

using namespace diradev;

namespace {

enum class TGuard { Exit, DismissedExit, Fail };
// EndWhileUnwinding: the guard's scope ends normally, inside a destructor
// that runs while another exception leaves.
enum class TWayOut { End, Throw, EndWhileUnwinding };

struct TRunOnDestruction {
    std::function<void()> Run;
    // Destructors are noexcept by default, so an exception let out by Run would end the program.
    ~TRunOnDestruction() { Run(); }
};

// A scope holding one guard of the kind asked, left the way asked.
void GuardedScope(TGuard kind, TWayOut way, const std::function<void()>& cleanup) {
    auto body = [way] {
        if (way == TWayOut::Throw)
            throw std::runtime_error("body");
    };
    if (kind == TGuard::Fail) {
        ScopeFail guard(cleanup);
        body();
    } else {
        ScopeExit guard(cleanup);
        // Dismissed before the body runs, so the cleanup must stay away whether the body throws or
        // not.
        if (kind == TGuard::DismissedExit)
            guard.Dismiss();
        body();
    }
}

int CleanupRuns(TGuard kind, TWayOut way) {
    int runs = 0;
    auto cleanup = [&runs] { ++runs; };
    try {
        if (way == TWayOut::EndWhileUnwinding) {
            // Built before the throw, so its destructor runs during unwinding. One exception is
            // then in flight both when the inner guard is made and when it ends; a ScopeFail that
            // merely asked whether any is in flight would run its cleanup wrongly.
            TRunOnDestruction later{[&] { GuardedScope(kind, TWayOut::End, cleanup); }};
            throw std::runtime_error("outer");
        }
        GuardedScope(kind, way, cleanup);
    } catch (const std::runtime_error&) {
    }
    return runs;
}

TEST(ScopeExitTest, CleanupRunsForTheWaysOutItIsFor) {
    struct TCase {
        TGuard Kind;
        TWayOut Way;
        int Runs;
    };
    const TCase cases[] = {
        {TGuard::Exit, TWayOut::End, 1},
        {TGuard::Exit, TWayOut::Throw, 1},
        {TGuard::Exit, TWayOut::EndWhileUnwinding, 1},
        {TGuard::DismissedExit, TWayOut::End, 0},
        {TGuard::DismissedExit, TWayOut::Throw, 0},
        {TGuard::DismissedExit, TWayOut::EndWhileUnwinding, 0},
        {TGuard::Fail, TWayOut::End, 0},
        {TGuard::Fail, TWayOut::Throw, 1},
        {TGuard::Fail, TWayOut::EndWhileUnwinding, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "guard " << static_cast<int>(c.Kind) << ", way out "
                                        << static_cast<int>(c.Way));
        EXPECT_EQ(CleanupRuns(c.Kind, c.Way), c.Runs);
    }
}

TEST(ScopeExitTest, AFailingCleanupLeavesTheErrorInFlight) {
    for (TGuard kind : {TGuard::Exit, TGuard::Fail}) {
        SCOPED_TRACE(static_cast<int>(kind));
        int runs = 0;
        try {
            GuardedScope(kind, TWayOut::Throw, [&runs] {
                ++runs;
                // Thrown while "body" is already unwinding. Escaping the guard's destructor would
                // call std::terminate, so the guard has to swallow it.
                throw std::logic_error("cleanup");
            });
            ADD_FAILURE() << "nothing raised";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "body");
        }
        EXPECT_EQ(runs, 1);
    }
}

TEST(ScopeExitTest, AFailingCleanupAtANormalEndRaisesItsError) {
    try {
        // Nothing else is in flight here, so the guard's destructor may let the error through,
        // which needs it to be noexcept(false).
        GuardedScope(TGuard::Exit, TWayOut::End, [] { throw std::logic_error("cleanup"); });
        ADD_FAILURE() << "nothing raised";
    } catch (const std::logic_error& e) {
        EXPECT_EQ(std::string(e.what()), "cleanup");
    }
}

} // namespace
