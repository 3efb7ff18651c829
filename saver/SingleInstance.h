// The single-instance guard: one saver per user at a time.
#pragma once

#include <string>

namespace diradev {

inline constexpr const char* SaverMutexName = "Vantor Builder Screen Saver";

// Opens or creates the named mutex, in one step. When another instance holds
// it, the application object (now, or as soon as the entry point makes it) is
// told never to show its main form and to end at its first loop turn. When no
// private lock can be had, a line on standard error says so and the run goes
// on without the guard.
void CheckSingleInstance();
// Closes the mutex if this process holds it.
void ReleaseSingleInstance();
// Whether this process holds the mutex.
bool HoldsSingleInstance();
// Whether CheckSingleInstance found another instance running.
bool AnotherInstanceRunning();
// Applies the finding to the application object once it exists.
void ApplySingleInstance();

} // namespace diradev
