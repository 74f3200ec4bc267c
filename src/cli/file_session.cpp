#include "cli/file_session.h"

#include "image/formats.h"
#include "platform/file_names.h"
#include "records/session.h"

namespace zv {
namespace {

// The type code a name's extension stands for, in any letter case, as the browser
// lists the files of each type.
std::string TypeOfName(std::string_view name) {
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos) return "";
    for (const ImageFormat& format : ImageFormats()) {
        if (EqualIgnoringCase(name.substr(dot + 1), format.extension)) return format.type;
    }
    return "";
}

}  // namespace

NamedFile SplitFileArgument(std::string_view argument) {
    const std::filesystem::path path{std::string(argument)};
    NamedFile f;
    f.folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    f.name = path.filename().string();
    f.type = TypeOfName(f.name);
    return f;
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
