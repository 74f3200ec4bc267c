// SPDX-License-Identifier: MIT
#include "cli/palette_out.h"

#include <filesystem>

#include "cli/command_line.h"
#include "cli/file_session.h"
#include "cli/session_text.h"
#include "image/codecs/palette_export.h"
#include "image/formats.h"
#include "image/image_file.h"
#include "platform/files.h"
#include "platform/service_error.h"
#include "records/session.h"

namespace zv {

// Loads one picture into the session, turns its palette into bytes in `out` and, when an output
// file is asked for, writes the same bytes there. A refused picture and a failed file service both
// come back as a reason.
std::string MakePaletteFile(Session& s, const NamedFile& file, const PaletteArguments& a,
                            std::vector<std::uint8_t>& out) {
    if (file.type.empty()) return NotAPictureName();
    BeginFile(s, file);
    try {
        if (!LoadListed(s)) {
            const std::string reason = StatusText(s);
            // An empty result means success to the caller, so a refusal without a status text
            // needs the general message.
            return reason.empty() ? kUnsupportedMessage : reason;
        }
        const std::string title = std::filesystem::path(file.name).stem().string();
        out = ExportPalette(s.image, a.format, title);
        if (a.out) {
            const std::filesystem::path to(*a.out);
            // The session's folder moves from the source to the destination only now, after the
            // picture is loaded.
            s.machine.folder = to.has_parent_path() ? to.parent_path() : std::filesystem::path(".");
            OpenBinaryOut(s.machine, to.filename().string());
            WriteAt(s.machine, 1, out);
            CloseAll(s.machine);
        }
    } catch (const ServiceError& e) {
        AbandonAll(s.machine);
        return FailureText(e, file.name);
    }
    return "";
}

}  // namespace zv
