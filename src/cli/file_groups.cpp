// SPDX-License-Identifier: MIT
#include "cli/file_groups.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>

#include "cli/file_session.h"
#include "image/formats.h"
#include "image/output_name.h"
#include "records/session.h"

namespace zv {

// Works out the path each file of a convert is written to, then uses these paths to refuse files
// whose output an earlier one already claims, and to group files that share names. Both steps go
// from an index to a NamedFile and through OutputName, which repeats the conversion's renaming on
// a scratch session. Each call overwrites that session's currentName, so one scratch session must
// not serve two threads at once. Refusal compares paths exactly, grouping by case-folded keys.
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
        // Normalizing makes o/./x.tga and o/x.tga one path; it works on the text alone and does
        // not look at the disk.
        std::string path = (folder / OutputName(*scratch, file, request)).lexically_normal().string();
        if (named) *named = std::move(file);
        return path;
    };
    std::vector<std::pair<std::size_t, std::uint32_t>> hashes;
    hashes.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) hashes.emplace_back(std::hash<std::string>{}(output(i)), i);
    // Equal hashes end up side by side, lower indexes first: (5,0), (9,1), (5,3) becomes (5,0),
    // (5,3), (9,1), so only files 0 and 3 have their paths compared.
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
                // A refused file writes nothing, so it is not the one to name: of three files with
                // one output, the second and third both name the first. Different paths can share
                // a hash, hence the comparison of the paths themselves.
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

// Gives the grouping two keys for each file, for the name it is read under and the name it is
// written under, so one file's output can meet another's source.
FileGroups GroupFilesSharingNames(const ConvertArguments& request) {
    const std::filesystem::path current = CurrentFolder();
    auto scratch = std::make_unique<Session>();
    // The folders are absolute (NameFile, and --out made so).
    return GroupFilesSharingNames(
        static_cast<std::uint32_t>(request.files.size()), [&](std::uint32_t i, bool output) {
            const NamedFile file = NameFile(request.files[i], current);
            if (!output) return CaseFoldedKey(file.folder, file.name);
            return CaseFoldedKey(request.outFolder ? std::filesystem::path(*request.outFolder) : file.folder,
                                 OutputName(*scratch, file, request));
        });
}

}  // namespace zv
