#include "saver/SingleInstance.h"

#include "core/Exception.h"
#include "platform/NamedMutex.h"
#include "platform/gui/Forms.h"

#include <cstdio>
#include <memory>

namespace diradev {

namespace {
std::unique_ptr<TNamedMutex> InstanceMutex;
bool g_another = false;
} // namespace

void CheckSingleInstance() {
    g_another = false;
    std::unique_ptr<TNamedMutex> mutex;
    try {
        // Opening an existing one and creating it are one step: two runs
        // started at the same moment cannot both find none.
        mutex = std::make_unique<TNamedMutex>(SaverMutexName);
    } catch (const EFileError& error) {
        // Anyone could stand in the way of a lock outside the user's private
        // folder; a saver that refused to run would be theirs to stop.
        std::fprintf(stderr, "diradev: %s; running without the single-instance guard\n",
                     error.what());
        return;
    }
    if (mutex->AlreadyExisted()) {
        // The opened handle is not kept.
        g_another = true;
        ApplySingleInstance();
        return;
    }
    InstanceMutex = std::move(mutex);
}

void ApplySingleInstance() {
    if (!g_another)
        return;
    if (TApplication* app = TApplication::Instance()) {
        app->SetShowMainForm(false);
        app->Terminate();
    }
}

void ReleaseSingleInstance() {
    InstanceMutex.reset();
}

bool HoldsSingleInstance() {
    return InstanceMutex != nullptr;
}

bool AnotherInstanceRunning() {
    return g_another;
}

} // namespace diradev
