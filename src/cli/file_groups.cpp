#include "cli/file_groups.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <numeric>
#include <unordered_map>

#include "cli/file_session.h"
#include "image/formats.h"
#include "image/output_name.h"
#include "records/session.h"

namespace zv {
namespace {

// A path as a key that ignores letter case, as the file services resolve names. The
// folders are absolute (NameFiles, and --out made so).
std::string Key(const std::filesystem::path& folder, const std::string& name) {
    std::string key = (folder.lexically_normal() / name).string();
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    return key;
}

std::size_t Root(std::vector<std::size_t>& parent, std::size_t i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
}

}  // namespace

std::vector<std::string> OutputNames(const std::vector<NamedFile>& files, const ConvertArguments& request) {
    // Names are built on a session of their own: only its currentName is used.
    auto scratch = std::make_unique<Session>();
    const std::string extension = std::string(".") + FormatOf(request.target).extension;
    std::vector<std::string> names;
    names.reserve(files.size());
    for (const NamedFile& file : files) {
        scratch->browser.currentName = file.name;
        if (request.gray) MakeOutputName(*scratch, "g_", extension);
        if (request.step > 0) MakeOutputName(*scratch, "s_", extension);
        MakeOutputName(*scratch, "", extension);
        names.push_back(scratch->browser.currentName);
    }
    return names;
}

std::vector<std::string> OutputsWrittenTwice(const std::vector<NamedFile>& files,
                                             const std::vector<std::string>& outputs,
                                             const ConvertArguments& request,
                                             const std::optional<std::string>& outArgument) {
    std::vector<std::string> refusals(files.size());
    std::unordered_map<std::string, std::size_t> writer;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::filesystem::path folder =
            request.outFolder ? std::filesystem::path(*request.outFolder) : files[i].folder;
        const auto [first, added] = writer.emplace((folder / outputs[i]).lexically_normal().string(), i);
        if (added) continue;
        // The output as the user would name it: in --out as given, else beside the source.
        const std::filesystem::path shown =
            outArgument ? std::filesystem::path(*outArgument) / outputs[i]
                        : std::filesystem::path(files[i].argument).parent_path() / outputs[i];
        refusals[i] = shown.string() + " is written by " + files[first->second].argument + " in this run";
    }
    return refusals;
}

std::vector<std::vector<std::size_t>> GroupFilesSharingNames(const std::vector<NamedFile>& files,
                                                             const std::vector<std::string>& outputs,
                                                             const ConvertArguments& request) {
    const std::size_t count = files.size();
    std::vector<std::size_t> parent(count);
    std::iota(parent.begin(), parent.end(), 0);
    std::unordered_map<std::string, std::size_t> firstWith;
    for (std::size_t i = 0; i < count; ++i) {
        const NamedFile& file = files[i];
        const std::filesystem::path outFolder =
            request.outFolder ? std::filesystem::path(*request.outFolder) : file.folder;
        for (const std::string& key : {Key(file.folder, file.name), Key(outFolder, outputs[i])}) {
            const auto [at, added] = firstWith.emplace(key, i);
            if (!added) parent[Root(parent, i)] = Root(parent, at->second);
        }
    }
    // Groups in the order of their first file, each in the order named.
    std::vector<std::vector<std::size_t>> groups;
    std::vector<std::size_t> groupOf(count, SIZE_MAX);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t root = Root(parent, i);
        if (groupOf[root] == SIZE_MAX) {
            groupOf[root] = groups.size();
            groups.emplace_back();
        }
        groups[groupOf[root]].push_back(i);
    }
    return groups;
}

}  // namespace zv
