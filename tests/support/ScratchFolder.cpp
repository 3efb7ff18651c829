/*
 * The constructor makes the folder, Enter may move the process into it, and the destructor leaves
 * it before deleting it.
 */
#include "ScratchFolder.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace diradev::test {

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder(std::string_view prefix) {
    std::string pattern = (fs::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    // mkdtemp fills in the six X in place, so pattern then holds the real path.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a scratch folder from " + pattern);
    m_path = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    if (m_left)
        fs::current_path(*m_left, ignored);
    // Tests take write and search rights away to make faults; give them back,
    // or the removal stops at the first such folder.
    fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ignored);
    for (auto it = fs::recursive_directory_iterator(m_path, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored)) {
        // is_directory and permissions follow links, so without the symlink test a folder outside
        // this one could have its rights changed.
        if (it->is_directory(ignored) && !it->is_symlink(ignored))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::remove_all(m_path, ignored);
}

std::string ScratchFolder::operator/(std::string_view name) const {
    return m_path + "/" + std::string(name);
}

void ScratchFolder::Enter() {
    // Only the first Enter saves the folder to return to; a second would save the scratch folder
    // itself.
    if (!m_left)
        m_left = fs::current_path();
    fs::current_path(m_path);
}

} // namespace diradev::test
