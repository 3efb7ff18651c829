// A fresh folder of the test's own under the system's temporary folder
// ($TMPDIR or /tmp), removed with everything in it when the object goes.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace diradev::test {

class ScratchFolder {
  public:
    // Makes <temporary folder>/<prefix>-XXXXXX; throws std::runtime_error when
    // it cannot.
    explicit ScratchFolder(std::string_view prefix = "diradev-test");
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& Path() const { return m_path; }
    std::string operator/(std::string_view name) const;

    // Makes it the current folder until the object goes, for code that reads
    // and writes by relative name.
    void Enter();

  private:
    std::string m_path;
    std::optional<std::filesystem::path> m_left;
};

} // namespace diradev::test
