#include "saver/SingleInstance.h"

#include "platform/NamedMutex.h"
#include "platform/gui/Forms.h"

#include <memory>

namespace diradev {

namespace {
std::unique_ptr<TNamedMutex> InstanceMutex;
bool g_another = false;
} // namespace

void CheckSingleInstance() {
    if (TNamedMutex::OpenExisting(SaverMutexName)) {
        // The opened handle is not kept.
        g_another = true;
        ApplySingleInstance();
        return;
    }
    g_another = false;
    InstanceMutex = std::make_unique<TNamedMutex>(SaverMutexName);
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
