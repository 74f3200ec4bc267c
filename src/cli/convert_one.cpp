// SPDX-License-Identifier: MIT
#include "cli/convert_one.h"

#include "cli/file_session.h"
#include "cli/session_text.h"
#include "cli/snapshot_size.h"
#include "image/codecs/decoded_image.h"
#include "image/codecs/png_format.h"
#include "image/formats.h"
#include "image/image_file.h"
#include "image/output_name.h"
#include "image/picture_file.h"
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

// A snapshot is taken whole: the rectangle the crop editor keeps with its corners on
// the snapshot's own corners. One that does not fit the editor's 320 x 200 area (a
// 16-colour grab can be wider) is refused as the readers refuse such a picture, rather
// than cut.
bool LoadWholeSnapshot(Session& s) {
    if (s.image.grabCutShort) {
        SetStatusMessage(s.browser, UnsupportedText(kSnapshotCutShort));
        return false;
    }
    if (!ShowBsvView(s)) return false;
    const SnapshotSize size = SizeOfSnapshot(s.image);
    // In the store, as from any reader, each pixel is one palette index.
    if (const auto refused = SupportRuleRefusal({size.width, size.height, 8}, "BSV")) {
        SetStatusMessage(s.browser, UnsupportedText(refused->reason));
        return false;
    }
    KeepRectangle(s, 0, 0, size.width - 1, size.height - 1);
    return true;
}

bool LoadSource(Session& s) {
    const ImageFormat& source = Listed(s.browser);
    return LoadAs(s, source) && (!source.snapshot || LoadWholeSnapshot(s));
}

}  // namespace

std::string ConvertOne(Session& s, const NamedFile& file, const ConvertArguments& request) {
    if (file.type.empty()) return NotAPictureName();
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
        if (request.enlarge > 1 || request.aspect)
            SaveEnlargedPng(s, {request.enlarge, request.aspect});
        else
            SaveConverted(s);
    } catch (const ServiceError& e) {
        AbandonAll(s.machine);
        return FailureText(e, file.name);
    }
    return "";
}

}  // namespace zv
