// The directory listing: the picture files of one type in the machine's folder.
#include <algorithm>
#include <system_error>

#include "platform/file_names.h"
#include "platform/files.h"
#include "platform/machine.h"
#include "platform/service_error.h"

namespace zv {
namespace {

struct Listed {
    std::string name;
    std::string extensionKey;  // folded to upper case
    std::string baseKey;
};

// The extension is what follows the last dot; a leading dot (a hidden file) starts
// no extension.
std::size_t ExtensionDot(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? std::string::npos : dot;
}

}  // namespace

std::vector<std::string> ListFiles(const Machine& m, std::string_view extension) {
    const std::string wanted = FoldCase(extension);
    std::vector<Listed> found;
    std::error_code ec;
    std::filesystem::directory_iterator it(m.folder, ec);
    if (ec) {
        const bool denied = ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted;
        throw ServiceError(denied ? kPermissionDenied : kPathNotFound, m.folder.string());
    }
    // Only reading the folder: nothing is written into it, so a read-only folder
    // lists like any other.
    for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (ec) throw ServiceError(kDeviceIoError, m.folder.string());
        std::string name = it->path().filename().string();
        const std::size_t dot = ExtensionDot(name);
        if (dot == std::string::npos || FoldCase(std::string_view(name).substr(dot + 1)) != wanted) continue;
        // Regular files, directly or through a link; folders, devices, pipes and
        // dangling links are not pictures.
        std::error_code statusError;
        if (!std::filesystem::is_regular_file(it->status(statusError)) || statusError) continue;
        Listed entry{name, FoldCase(std::string_view(name).substr(dot + 1)),
                     FoldCase(std::string_view(name).substr(0, dot))};
        found.push_back(std::move(entry));
    }
    // By extension, then by name, letters without case; names that differ only in
    // case keep a fixed order between them.
    std::sort(found.begin(), found.end(), [](const Listed& a, const Listed& b) {
        if (a.extensionKey != b.extensionKey) return a.extensionKey < b.extensionKey;
        if (a.baseKey != b.baseKey) return a.baseKey < b.baseKey;
        return a.name < b.name;
    });
    std::vector<std::string> names;
    names.reserve(found.size());
    for (Listed& entry : found) names.push_back(std::move(entry.name));
    return names;
}

}  // namespace zv
