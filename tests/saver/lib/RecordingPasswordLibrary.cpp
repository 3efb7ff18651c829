// A stand-in for the system password library that records each call: in
// memory for a test in the same process, and as a line in the file that
// DIRADEV_PASSWORD_RECORD names for a test that runs the saver.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
char g_lastKey[64];
std::uint32_t g_lastWindow;
int g_calls;
} // namespace

extern "C" __attribute__((visibility("default"))) int
PwdChangePasswordA(const char* key, std::uint32_t window, std::uint32_t a, std::uint32_t b) {
    std::strncpy(g_lastKey, key ? key : "", sizeof g_lastKey - 1);
    g_lastWindow = window;
    ++g_calls;
    if (const char* file = std::getenv("DIRADEV_PASSWORD_RECORD")) {
        if (FILE* f = std::fopen(file, "a")) {
            std::fprintf(f, "%s %u %u %u\n", key ? key : "(null)", window, a, b);
            std::fclose(f);
        }
    }
    return 1;
}

extern "C" __attribute__((visibility("default"))) const char* LastPasswordKey() {
    return g_lastKey;
}
extern "C" __attribute__((visibility("default"))) std::uint32_t LastPasswordWindow() {
    return g_lastWindow;
}
extern "C" __attribute__((visibility("default"))) int PasswordCalls() {
    return g_calls;
}
