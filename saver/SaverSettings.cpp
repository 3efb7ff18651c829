/*
 * Keeps the page time and layout flag taken from the command line, and answers the web address and
 * default page time from the environment with built-in fallbacks.
 */
#include "saver/SaverSettings.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace diradev {

namespace {
int g_pageSeconds = 0;
bool g_wide = false;
} // namespace

std::string SaverWebAddress() {
    const char* value = std::getenv("DIRADEV_WEB_ADDRESS");
    if (value && *value)
        return value;
    return "www.quillmark.example";
}

int SaverPageInterval() {
    constexpr int defaultInterval = 10000;
    if (g_pageSeconds > 0)
        return g_pageSeconds * 1000;
    const char* value = std::getenv("DIRADEV_PAGE_INTERVAL_MS");
    if (!value)
        return defaultInterval;
    int ms = 0;
    const char* last = value + std::strlen(value);
    auto [end, error] = std::from_chars(value, last, ms);
    // The whole text must be a number in range: 250 gives 250 ms, while 250ms, 99 and 10001 fall
    // back to 10000.
    if (error != std::errc() || end != last || ms < 100 || ms > defaultInterval)
        return defaultInterval;
    return ms;
}

void SetSaverPageSeconds(int seconds) {
    g_pageSeconds = seconds;
}

bool SaverWideLayout() {
    return g_wide;
}

void SetSaverWideLayout(bool wide) {
    g_wide = wide;
}

} // namespace diradev
