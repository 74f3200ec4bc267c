#include "cli/file_session.h"

#include "image/formats.h"
#include "platform/file_names.h"
#include "records/session.h"

namespace zv {

std::vector<NamedFile> NameFiles(const std::vector<std::string>& arguments) {
    // The folders are made absolute here, once, so that no file service has to ask for
    // the current folder again for each file it writes.
    std::error_code ec;
    const std::filesystem::path current = std::filesystem::current_path(ec);
    std::vector<NamedFile> files;
    files.reserve(arguments.size());
    for (const std::string& argument : arguments) {
        const std::filesystem::path path{argument};
        NamedFile& f = files.emplace_back();
        f.argument = argument;
        f.folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
        if (!ec && f.folder.is_relative()) f.folder = (current / f.folder).lexically_normal();
        f.name = path.filename().string();
        f.type = TypeOfName(f.name);
    }
    return files;
}

void BeginFile(Session& s, const NamedFile& file) {
    s.browser = BrowserState{};
    s.image = ImageStore{};
    s.machine.text = TextScreen{};
    s.machine.vga = Vga{};
    s.machine.folder = file.folder;
    s.browser.fileType = file.type;
    s.browser.currentName = file.name;
}

}  // namespace zv
