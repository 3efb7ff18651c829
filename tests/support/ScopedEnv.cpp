/*
 * The first Set of a name records its old value in m_saved, and the destructor puts every recorded
 * value back.
 */
#include "ScopedEnv.h"

#include <cstdlib>

namespace diradev::test {

namespace {

void Put(const std::string& name, const std::optional<std::string>& value) {
    if (value)
        setenv(name.c_str(), value->c_str(), 1);
    else
        unsetenv(name.c_str());
}

} // namespace

ScopedEnv::~ScopedEnv() {
    for (auto& [name, old] : m_saved)
        Put(name, old);
}

void ScopedEnv::Set(const std::string& name, const std::optional<std::string>& value) {
    // Later calls for the same name skip this, or the test's own value would be saved and
    // restored.
    if (!m_saved.count(name)) {
        const char* old = std::getenv(name.c_str());
        m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    Put(name, value);
}

} // namespace diradev::test
