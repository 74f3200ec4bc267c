#include "cli/convert_one.h"

#include <algorithm>

#include "cli/file_session.h"
#include "cli/session_text.h"
#include "cli/snapshot_size.h"
#include "image/formats.h"
#include "image/image_file.h"
#include "image/output_name.h"
#include "ops/convert.h"
#include "ops/crop.h"
#include "ops/gray_scale.h"
#include "ops/scale.h"
#include "platform/files.h"
#include "platform/service_error.h"
#include "records/session.h"
#include "view/full_view.h"

namespace zv {
namespace {

// A snapshot is taken whole, as far as the crop editor's 320 x 200 area reaches: the
// rectangle the editor would keep with its corners on the snapshot's own corners.
bool LoadWholeSnapshot(Session& s) {
    if (!ShowBsvView(s)) return false;
    const SnapshotSize size = SizeOfSnapshot(s.image);
    const int width = std::min(size.width, 320);
    const int height = std::min(size.height, 200);
    if (width < 1 || height < 1) {
        SetStatusMessage(s.browser, kUnsupportedMessage);
        return false;
    }
    KeepRectangle(s, 0, 0, width - 1, height - 1);
    return true;
}

bool LoadSource(Session& s) {
    const ImageFormat& source = Listed(s.browser);
    return source.load(s) && (!source.snapshot || LoadWholeSnapshot(s));
}

}  // namespace

std::string ConvertOne(Session& s, const NamedFile& file, const ConvertArguments& request) {
    if (file.type.empty()) return kNotAPictureName;
    BeginFile(s, file);
    BrowserState& b = s.browser;
    b.saveType = request.target;
    try {
        if (!LoadSource(s)) {
            const std::string reason = StatusText(s);
            return reason.empty() ? kUnsupportedMessage : reason;
        }
        // Named as F7 and F8 name their copies, the gray one first: the same name as
        // F8 on the copy F7 wrote.
        const std::string extension = std::string(".") + FormatOf(request.target).extension;
        if (request.gray) {
            GrayPalette(s);
            MakeOutputName(s, "g_", extension);
        }
        if (request.step > 0) {
            b.scaleFactor = static_cast<float>(request.step);
            ReduceImage(s);
            MakeOutputName(s, "s_", extension);
        }
        if (request.outFolder) s.machine.folder = *request.outFolder;
        SaveConverted(s);
    } catch (const ServiceError& e) {
        AbandonAll(s.machine);
        return FailureText(e, file.name);
    }
    return "";
}

}  // namespace zv
