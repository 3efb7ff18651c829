// Initialisation files with the semantics of the Windows profile functions
// (WritePrivateProfileString / GetPrivateProfileString): sections and keys
// match without regard to case and surrounding blanks, the rest of the file
// (comments, other sections, line ends) is kept as it was, and every write
// replaces the file atomically.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace diradev {

// section set, key set, value set: sets the key (creating the section at the
// end of the file and the key at the end of its section when missing);
// value unset: deletes the key; key unset: deletes the whole section;
// section unset: nothing to do (Windows flushes its cache). A missing file is
// created. Texts that would break the file's lines (a line break anywhere, "]"
// in a section, "=" in a key, an empty key) raise EConvertError and the file
// stays as it was; a failed write raises EFileError.
void WritePrivateProfileString(const std::optional<std::string>& section,
                               const std::optional<std::string>& key,
                               const std::optional<std::string>& value, const std::string& file);

// The value of the key, or `fallback` when the file, section or key is missing.
std::string GetPrivateProfileString(const std::string& section, const std::string& key,
                                    const std::string& fallback, const std::string& file);

// The form framework's wrapper over the same functions.
class TIniFile {
  public:
    explicit TIniFile(std::string fileName) : m_file(std::move(fileName)) {}
    const std::string& FileName() const { return m_file; }

    void WriteString(const std::string& section, const std::string& key, const std::string& value) {
        WritePrivateProfileString(section, key, value, m_file);
    }
    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& fallback) const {
        return GetPrivateProfileString(section, key, fallback, m_file);
    }
    void DeleteKey(const std::string& section, const std::string& key) {
        WritePrivateProfileString(section, key, std::nullopt, m_file);
    }
    void EraseSection(const std::string& section) {
        WritePrivateProfileString(section, std::nullopt, std::nullopt, m_file);
    }
    bool SectionExists(const std::string& section) const;
    std::vector<std::string> ReadSection(const std::string& section) const; // its keys

  private:
    std::string m_file;
};

} // namespace diradev
