// SPDX-License-Identifier: MIT
#include "ops/file_groups.h"

#include <algorithm>
#include <cctype>
#include <numeric>

namespace zv {
namespace {

std::uint32_t Root(std::vector<std::uint32_t>& parent, std::uint32_t i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
}

// A key of a file as 16 bytes: its hash, which file, and whether it is the source's
// (0) or the output's (1).
struct HashedKey {
    std::size_t hash;
    std::uint32_t file;
    std::uint32_t output;
    auto operator<=>(const HashedKey&) const = default;
};

}  // namespace

std::string CaseFoldedKey(const std::filesystem::path& folder, const std::string& name) {
    std::string key = (folder.lexically_normal() / name).string();
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    return key;
}

FileGroups GroupFilesSharingNames(std::uint32_t count, const FileKeyOf& keyOf) {
    // The two keys of every file, made one file at a time and kept by their hashes
    // alone; files whose hashes meet are compared by their keys themselves.
    const auto key = [&](const HashedKey& k) { return keyOf(k.file, k.output != 0); };
    std::vector<HashedKey> keys;
    keys.reserve(2 * std::size_t{count});
    for (std::uint32_t i = 0; i < count; ++i) {
        for (std::uint32_t output : {0u, 1u}) {
            HashedKey k{0, i, output};
            k.hash = std::hash<std::string>{}(key(k));
            keys.push_back(k);
        }
    }
    std::sort(keys.begin(), keys.end());
    std::vector<std::uint32_t> parent(count);
    std::iota(parent.begin(), parent.end(), 0u);
    for (std::size_t a = 0; a < keys.size();) {
        std::size_t end = a + 1;
        while (end < keys.size() && keys[end].hash == keys[a].hash) ++end;
        // Mostly one key, or a file's source and output of one name (a same-type
        // convert); the keys of a run are compared each with the others.
        for (std::size_t i = a; i < end; ++i) {
            for (std::size_t j = i + 1; j < end; ++j) {
                if (keys[i].file == keys[j].file || Root(parent, keys[i].file) == Root(parent, keys[j].file))
                    continue;
                if (key(keys[i]) == key(keys[j]))
                    parent[Root(parent, keys[j].file)] = Root(parent, keys[i].file);
            }
        }
        a = end;
    }
    keys = {};
    // Groups in the order of their first file, each in the order named: the size of
    // each group first, then every file placed after those of the groups before it.
    FileGroups groups;
    std::vector<std::uint32_t> groupOf(count, UINT32_MAX);
    std::vector<std::uint32_t> sizes;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t& g = groupOf[Root(parent, i)];
        if (g == UINT32_MAX) {
            g = static_cast<std::uint32_t>(sizes.size());
            sizes.push_back(0);
        }
        ++sizes[g];
    }
    groups.starts_.resize(sizes.size() + 1);
    for (std::size_t g = 0; g < sizes.size(); ++g) groups.starts_[g + 1] = groups.starts_[g] + sizes[g];
    std::vector<std::uint32_t> next(groups.starts_.begin(), groups.starts_.end() - 1);
    groups.order_.resize(count);
    for (std::uint32_t i = 0; i < count; ++i) groups.order_[next[groupOf[Root(parent, i)]]++] = i;
    return groups;
}

}  // namespace zv
