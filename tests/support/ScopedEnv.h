// Environment variables changed for one test and put back after it.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace diradev::test {

class ScopedEnv {
  public:
    ScopedEnv() = default;
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

    // Sets the variable, or removes it for no value.
    void Set(const std::string& name, const std::optional<std::string>& value);

  private:
    std::map<std::string, std::optional<std::string>> m_saved;
};

} // namespace diradev::test
