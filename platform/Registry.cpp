/*
 * Keeps a tree of named string values in one text file, with a bracketed header line for each key
 * and name=data lines below it. Nothing is cached between calls except the current key's path:
 * each query parses the whole file, and each change edits that parsed copy and writes it all back.
 * OpenKey must select a key other than the root before values can be written. Keys and value names
 * match without regard to ASCII case, and a parent may exist merely because a stored key lies
 * below it.
 */
#include "platform/Registry.h"

#include "core/AsciiText.h"
#include "core/ScopeExit.h"
#include "platform/Files.h"
#include "platform/Folders.h"

#include <fcntl.h>

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace diradev {

namespace {

struct TValue {
    std::string Name;
    std::string Data;
};

struct TKey {
    std::string Path; // "\A\B", spelled as first created
    std::vector<TValue> Values;
};

using TStore = std::vector<TKey>;

const char* const DesktopKey = "\\Control Panel\\Desktop";

// "A\\B\" and "\A\B" are the same key.
std::string NormalisePath(const std::string& path) {
    // Empty parts are dropped, so "A\\B\" gives parts A and B and the result "\A\B". The root
    // comes out as the empty string.
    std::string out, part;
    auto flush = [&] {
        if (!part.empty())
            out += "\\" + part;
        part.clear();
    };
    for (char c : path) {
        if (c == '\\')
            flush();
        else
            part += c;
    }
    flush();
    return out;
}

// The separator test keeps "\AB" from counting as below "\A". The size test comes first so that
// the index stays in range.
bool IsBelow(const std::string& path, const std::string& parent) {
    return path.size() > parent.size() && path[parent.size()] == '\\' &&
           SameTextAscii(path.substr(0, parent.size()), parent);
}

// '%' and line breaks are escaped whatever the caller passes, since Decode and the line splitting
// in Load depend on it. A line feed becomes "%0A".
std::string Encode(const std::string& s, const std::string& special) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        if (c == '%' || c == '\r' || c == '\n' ||
            special.find(static_cast<char>(c)) != std::string::npos) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Undoes Encode, taking hex digits of either case. The file and line serve just for the error
// message.
std::string Decode(const std::string& s, const std::string& file, size_t line) {
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        // Both digits must lie within the string: in "%41" at i = 0 the last index read is 2,
        // below the size 3. An escape cut short gives -1 and raises.
        int hi = i + 2 < s.size() ? digit(s[i + 1]) : -1;
        int lo = i + 2 < s.size() ? digit(s[i + 2]) : -1;
        if (hi < 0 || lo < 0)
            throw ERegistryException(
                Format("Malformed registry file %s (line %zu)", file.c_str(), line));
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return out;
}

// Characters with a meaning in the file's syntax. An unescaped '=' in a name would end it early,
// and a leading ';' or '[' would turn the value into a comment or a header.
const std::string NameSpecial = "=[];";

// Keeps keys and values in file order. A malformed line raises rather than being skipped, because
// the next Save would otherwise drop its content for good.
TStore Load() {
    std::string file = TRegistry::FileName();
    TStore store;
    if (!FileExists(file)) {
        store.push_back({DesktopKey, {}});
        return store;
    }
    size_t lineNo = 0;
    size_t pos = 0;
    const std::string text = ReadFile(file);
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        // Accepts CRLF line ends. A carriage return that belongs to the data is stored as %0D, so
        // none is lost here.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == ';')
            continue;
        if (line[0] == '[') {
            // Also rejects a lone "[", so the substr below always has both brackets to remove.
            if (line.back() != ']')
                throw ERegistryException(
                    Format("Malformed registry file %s (line %zu)", file.c_str(), lineNo));
            std::string path = NormalisePath(Decode(line.substr(1, line.size() - 2), file, lineNo));
            store.push_back({path, {}});
            continue;
        }
        // The first '=' splits the line: Encode escapes it in names but leaves it in data, so
        // "a=b=c" reads as name "a", data "b=c". A value before the first header has no key to go
        // to and raises.
        size_t eq = line.find('=');
        if (eq == std::string::npos || store.empty())
            throw ERegistryException(
                Format("Malformed registry file %s (line %zu)", file.c_str(), lineNo));
        store.back().Values.push_back(
            {Decode(line.substr(0, eq), file, lineNo), Decode(line.substr(eq + 1), file, lineNo)});
    }
    return store;
}

void Save(const TStore& store) {
    std::string text = "; diradev registry (HKEY_CURRENT_USER)\n";
    for (const auto& key : store) {
        text += "[" + Encode(key.Path, "[];=") + "]\n";
        for (const auto& v : key.Values)
            text += Encode(v.Name, NameSpecial) + "=" + Encode(v.Data, "") + "\n";
    }
    std::string file = TRegistry::FileName();
    auto slash = file.rfind('/');
    if (slash != std::string::npos && slash > 0)
        MakeFolders(file.substr(0, slash));
    // Set only when this call made the file. O_EXCL makes the open fail if another process got
    // there first, and that process's file is then never removed below.
    bool created = false;
    if (!FileExists(file)) {
        // Created private to the user; the atomic write keeps the mode.
        int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            close(fd);
            created = true;
        }
    }
    // An empty file left by a failed first write would read as a registry
    // without even the desktop key; no file reads as the fresh one.
    ScopeFail removeCreated([&] {
        if (created)
            unlink(file.c_str());
    });
    WriteFileAtomic(file, text);
}

// The pointer leads into the store's vector, so adding or erasing keys invalidates it.
TKey* FindKey(TStore& store, const std::string& path) {
    for (auto& k : store)
        if (SameTextAscii(k.Path, path))
            return &k;
    return nullptr;
}

TValue* FindValue(TKey& key, const std::string& name) {
    for (auto& v : key.Values)
        if (SameTextAscii(v.Name, name))
            return &v;
    return nullptr;
}

// A key counts as present when it is stored itself or when a stored key lies below it: with just
// "\A\B" stored, "\A" exists too, though FindKey returns null for it.
bool KeyIn(const TStore& store, const std::string& path) {
    if (path.empty())
        return true; // the root
    for (const auto& k : store)
        if (SameTextAscii(k.Path, path) || IsBelow(k.Path, path))
            return true;
    return false;
}

} // namespace

// An explicit file name in the environment wins, then an absolute XDG_CONFIG_HOME, then .config in
// the home folder from HOME or the password database, with /tmp as the last resort.
std::string TRegistry::FileName() {
    if (const char* f = std::getenv("DIRADEV_REGISTRY"); f && *f)
        return f;
    std::string config;
    if (const char* c = std::getenv("XDG_CONFIG_HOME"); c && c[0] == '/')
        config = c;
    else {
        const char* home = std::getenv("HOME");
        std::string h = home && *home ? home : "";
        if (h.empty())
            if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir)
                h = pw->pw_dir;
        config = (h.empty() ? "/tmp" : h) + "/.config";
    }
    return config + "/diradev/registry.ini";
}

// A leading backslash makes the key absolute; otherwise it is relative to the current key. With
// "\A" open, "B" gives "\A\B" and "\B" stays "\B".
std::string TRegistry::Resolve(const std::string& key) const {
    if (!key.empty() && key[0] == '\\')
        return NormalisePath(key);
    return NormalisePath(m_current + "\\" + key);
}

// On failure the current key stays as it was. The file is written only when a key is added, and
// the root always opens.
bool TRegistry::OpenKey(const std::string& key, bool canCreate) {
    std::string path = Resolve(key);
    TStore store = Load();
    if (!KeyIn(store, path)) {
        if (!canCreate)
            return false;
        store.push_back({path, {}});
        Save(store);
    } else if (TKey* k = FindKey(store, path)) {
        path = k->Path; // keep the stored spelling
    }
    m_current = path;
    return true;
}

void TRegistry::CloseKey() {
    m_current.clear();
}

bool TRegistry::KeyExists(const std::string& key) const {
    return KeyIn(Load(), Resolve(key));
}

// Removes the key with its whole subtree. The root is refused, and the current key is not reset
// even if it was among those removed.
bool TRegistry::DeleteKey(const std::string& key) {
    std::string path = Resolve(key);
    if (path.empty())
        return false;
    TStore store = Load();
    size_t before = store.size();
    std::erase_if(
        store, [&](const TKey& k) { return SameTextAscii(k.Path, path) || IsBelow(k.Path, path); });
    if (store.size() == before)
        return false;
    Save(store);
    return true;
}

void TRegistry::WriteString(const std::string& name, const std::string& value) {
    if (m_current.empty())
        throw ERegistryException("Failed to set data for '" + name + "'");
    TStore store = Load();
    TKey* key = FindKey(store, m_current);
    if (!key) {
        // The key exists only through its sub-keys, or was removed by another process.
        store.push_back({m_current, {}});
        key = &store.back();
    }
    // An existing value keeps its place and the spelling of its name; only the data changes.
    if (TValue* v = FindValue(*key, name))
        v->Data = value;
    else
        key->Values.push_back({name, value});
    Save(store);
}

// A missing key or value reads as an empty string, the same as a stored empty one; ValueExists
// tells them apart.
std::string TRegistry::ReadString(const std::string& name) const {
    TStore store = Load();
    TKey* key = m_current.empty() ? nullptr : FindKey(store, m_current);
    TValue* v = key ? FindValue(*key, name) : nullptr;
    return v ? v->Data : std::string();
}

bool TRegistry::ValueExists(const std::string& name) const {
    TStore store = Load();
    TKey* key = m_current.empty() ? nullptr : FindKey(store, m_current);
    return key && FindValue(*key, name);
}

bool TRegistry::DeleteValue(const std::string& name) {
    TStore store = Load();
    TKey* key = m_current.empty() ? nullptr : FindKey(store, m_current);
    // Returns before Save, so a call that finds nothing leaves the file untouched.
    if (!key || !FindValue(*key, name))
        return false;
    std::erase_if(key->Values, [&](const TValue& v) { return SameTextAscii(v.Name, name); });
    Save(store);
    return true;
}

std::vector<std::string> TRegistry::GetValueNames() const {
    TStore store = Load();
    std::vector<std::string> out;
    if (TKey* key = m_current.empty() ? nullptr : FindKey(store, m_current))
        for (const auto& v : key->Values)
            out.push_back(v.Name);
    return out;
}

} // namespace diradev
