// A stand-in for the system password library: the same file and entry names.
#include <cstdint>
#include <cstring>

namespace {
char g_lastKey[64];
std::uint32_t g_lastWindow;
} // namespace

extern "C" __attribute__((visibility("default"))) int
PwdChangePasswordA(const char* key, std::uint32_t window, std::uint32_t, std::uint32_t) {
    std::strncpy(g_lastKey, key ? key : "", sizeof g_lastKey - 1);
    g_lastWindow = window;
    return 1;
}

extern "C" __attribute__((visibility("default"))) const char* LastPasswordKey() {
    return g_lastKey;
}
extern "C" __attribute__((visibility("default"))) std::uint32_t LastPasswordWindow() {
    return g_lastWindow;
}
