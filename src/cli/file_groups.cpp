// SPDX-License-Identifier: MIT
#include "cli/file_groups.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>
#include <numeric>
#include <unordered_map>
#include <utility>

#include "cli/file_session.h"
#include "image/formats.h"
#include "image/output_name.h"
#include "records/session.h"

namespace zv {
namespace {

// A path as a key that ignores letter case, as the file services resolve names. The
// folders are absolute (NameFile, and --out made so).
std::string Key(const std::filesystem::path& folder, const std::string& name) {
    std::string key = (folder.lexically_normal() / name).string();
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    return key;
}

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

std::string OutputName(Session& scratch, const NamedFile& file, const ConvertArguments& request) {
    const std::string extension = std::string(".") + FormatOf(request.target).extension;
    scratch.browser.currentName = file.name;
    if (request.gray) MakeOutputName(scratch, "g_", extension);
    if (request.step > 0) MakeOutputName(scratch, "s_", extension);
    MakeOutputName(scratch, "", extension);
    return scratch.browser.currentName;
}

std::unordered_map<std::uint32_t, std::string> OutputsWrittenTwice(
    const ConvertArguments& request, const std::optional<std::string>& outArgument) {
    const auto count = static_cast<std::uint32_t>(request.files.size());
    const std::filesystem::path current = CurrentFolder();
    auto scratch = std::make_unique<Session>();
    // Each file's output path, exactly as written; kept by its hash alone, and made
    // again for the files whose hashes meet.
    const auto output = [&](std::uint32_t i, NamedFile* named = nullptr) {
        NamedFile file = NameFile(request.files[i], current);
        const std::filesystem::path folder =
            request.outFolder ? std::filesystem::path(*request.outFolder) : file.folder;
        std::string path = (folder / OutputName(*scratch, file, request)).lexically_normal().string();
        if (named) *named = std::move(file);
        return path;
    };
    std::vector<std::pair<std::size_t, std::uint32_t>> hashes;
    hashes.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) hashes.emplace_back(std::hash<std::string>{}(output(i)), i);
    std::sort(hashes.begin(), hashes.end());
    std::unordered_map<std::uint32_t, std::string> refusals;
    for (std::size_t a = 0; a < hashes.size();) {
        std::size_t end = a + 1;
        while (end < hashes.size() && hashes[end].first == hashes[a].first) ++end;
        // In the order named: each file after the first of its output is refused.
        for (std::size_t j = a + 1; j < end; ++j) {
            NamedFile file;
            const std::string path = output(hashes[j].second, &file);
            for (std::size_t i = a; i < j; ++i) {
                if (refusals.contains(hashes[i].second) || output(hashes[i].second) != path) continue;
                // The output as the user would name it: in --out as given, else beside the source.
                const std::string name = std::filesystem::path(path).filename().string();
                const std::filesystem::path shown =
                    outArgument ? std::filesystem::path(*outArgument) / name
                                : std::filesystem::path(file.argument).parent_path() / name;
                refusals[hashes[j].second] =
                    shown.string() + " is written by " + request.files[hashes[i].second] + " in this run";
                break;
            }
        }
        a = end;
    }
    return refusals;
}

FileGroups GroupFilesSharingNames(const ConvertArguments& request) {
    const auto count = static_cast<std::uint32_t>(request.files.size());
    const std::filesystem::path current = CurrentFolder();
    auto scratch = std::make_unique<Session>();
    // The two keys of every file, made one file at a time and kept by their hashes
    // alone; files whose hashes meet are compared by their keys themselves.
    const auto key = [&](const HashedKey& k) {
        const NamedFile file = NameFile(request.files[k.file], current);
        if (k.output == 0) return Key(file.folder, file.name);
        return Key(request.outFolder ? std::filesystem::path(*request.outFolder) : file.folder,
                   OutputName(*scratch, file, request));
    };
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
