#include "platform/Resources.h"

#include "core/Exception.h"
#include "resources/ResourceTable.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

namespace diradev {

namespace {

// Resource names are file names; ASCII folding is the case rule the table was
// checked against when it was built.
char Fold(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

int CompareFolded(std::string_view a, std::string_view b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(Fold(a[i]));
        unsigned char y = static_cast<unsigned char>(Fold(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

TResourceInfo Info(const TResourceTableEntry& e) {
    return {e.Name,
            std::string_view(reinterpret_cast<const char*>(e.Data), static_cast<size_t>(*e.Size))};
}

// Indexes of the table in folded-name order, built on first use.
const std::vector<size_t>& SortedIndex() {
    static const std::vector<size_t> index = [] {
        std::vector<size_t> v(ResourceTableCount);
        for (size_t i = 0; i < v.size(); ++i)
            v[i] = i;
        std::sort(v.begin(), v.end(), [](size_t a, size_t b) {
            return CompareFolded(ResourceTable[a].Name, ResourceTable[b].Name) < 0;
        });
        return v;
    }();
    return index;
}

} // namespace

std::optional<std::string_view> FindResource(std::string_view name) {
    const auto& index = SortedIndex();
    auto it = std::lower_bound(index.begin(), index.end(), name, [](size_t i, std::string_view n) {
        return CompareFolded(ResourceTable[i].Name, n) < 0;
    });
    if (it == index.end() || CompareFolded(ResourceTable[*it].Name, name) != 0)
        return std::nullopt;
    return Info(ResourceTable[*it]).Data;
}

bool ResourceExists(std::string_view name) {
    return FindResource(name).has_value();
}

std::string_view ResourceData(std::string_view name) {
    auto data = FindResource(name);
    if (!data)
        throw EResNotFound(
            Format("Resource %.*s not found", static_cast<int>(name.size()), name.data()));
    return *data;
}

void ReleaseResourceMemory(std::string_view name) {
    const auto data = FindResource(name);
    if (!data || data->empty())
        return;
    // Only whole pages inside the resource: its neighbours keep theirs.
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(data->data());
    const std::uintptr_t first = (start + page - 1) / page * page;
    const std::uintptr_t last = (start + data->size()) / page * page;
    // The pages are read-only copies of the executable's file, so dropping
    // them loses nothing; a failure only leaves them where they are.
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}

std::vector<TResourceInfo> ListResources() {
    std::vector<TResourceInfo> out;
    for (size_t i : SortedIndex())
        out.push_back(Info(ResourceTable[i]));
    return out;
}

} // namespace diradev
