// The current user's registry (HKEY_CURRENT_USER): a small file-backed store of
// keys and string values. The file is the setting DIRADEV_REGISTRY, default
// $XDG_CONFIG_HOME/diradev/registry.ini (else ~/.config/diradev/registry.ini).
// Until it is first written the store holds the one key every user has,
// "\Control Panel\Desktop". Every change rewrites the file atomically.
//
// File format: one "[\Key\Path]" line per key followed by its "name=value"
// lines; a name "" is the key's default value. In paths and names the
// characters % = [ ] ; CR LF are written as %XX, in values % CR LF.
#pragma once

#include "core/Exception.h"

#include <string>
#include <vector>

namespace diradev {

class ERegistryException : public Exception {
    using Exception::Exception;
};

class TRegistry {
  public:
    TRegistry() = default; // on the current user's store

    // Opens a key: a path beginning with "\" starts at the root, any other
    // path below the open key. Answers false when it does not exist and
    // canCreate is false. Path parts and value names ignore case.
    bool OpenKey(const std::string& key, bool canCreate);
    void CloseKey();
    // The open key as "\A\B"; empty when none is open.
    const std::string& CurrentPath() const { return m_current; }

    bool KeyExists(const std::string& key) const;
    bool DeleteKey(const std::string& key); // with its values and sub-keys

    // Value operations on the open key; writing without one raises ERegistryException.
    void WriteString(const std::string& name, const std::string& value);
    std::string ReadString(const std::string& name) const; // "" when missing
    bool ValueExists(const std::string& name) const;
    bool DeleteValue(const std::string& name);
    std::vector<std::string> GetValueNames() const;

    // The store's file as the settings name it.
    static std::string FileName();

  private:
    std::string Resolve(const std::string& key) const;
    std::string m_current;
};

} // namespace diradev
