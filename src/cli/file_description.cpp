// SPDX-License-Identifier: MIT
#include "cli/file_description.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>

#include "cli/file_session.h"
#include "cli/session_text.h"
#include "cli/snapshot_size.h"
#include "image/file_info.h"
#include "image/formats.h"
#include "image/image_file.h"
#include "platform/files.h"
#include "platform/service_error.h"
#include "records/session.h"
#include "view/full_view.h"

namespace zv {
namespace {

void DescribePicture(Session& s, FileDescription& d) {
    const bool loaded = LoadListed(s);
    // A refused file still has the header fields its reader found, as F2 shows them.
    const ImageStore& im = s.image;
    d.measured = true;
    d.width = im.width;
    d.height = im.height;
    d.bits = im.bitsPerPixel;
    double colours = 0;
    if (ColoursShown(im, colours)) d.colours = static_cast<std::int64_t>(colours);
    if (!loaded) d.refusal = StatusText(s);
}

void DescribeSnapshot(Session& s, FileDescription& d) {
    if (!LoadListed(s)) {
        d.refusal = StatusText(s);
        return;
    }
    const SnapshotSize size = SizeOfSnapshot(s.image);
    const bool full = s.image.colourMode == 1;
    d.measured = true;
    d.width = size.width;
    d.height = size.height;
    d.bits = full ? 8 : 4;
    d.colours = full ? 256 : 16;
    if (!ShowBsvView(s)) d.refusal = StatusText(s);
    if (s.image.grabCutShort) d.refusal = UnsupportedText(kSnapshotCutShort);
}

}  // namespace

FileDescription DescribeFile(Session& s, const NamedFile& file) {
    FileDescription d;
    d.name = file.argument;
    if (file.type.empty()) {
        d.failure = NotAPictureName();
        return d;
    }
    d.type = file.type;
    BeginFile(s, file);
    try {
        if (Listed(s.browser).snapshot)
            DescribeSnapshot(s, d);
        else
            DescribePicture(s, d);
        std::error_code ec;
        const auto size = std::filesystem::file_size(ResolveName(s.machine, file.name), ec);
        d.size = ec ? 0 : static_cast<std::int64_t>(size);
        // A file too short to hold its header has no fields to tell: the reader's
        // stand-in bytes for the missing ones are no width or depth of the file's.
        const ImageFormat& format = Listed(s.browser);
        if (!format.snapshot && d.size < static_cast<std::int64_t>(format.headerCells)) {
            d.measured = false;
            d.colours.reset();
        }
    } catch (const ServiceError& e) {
        d = FileDescription{};
        d.name = file.argument;
        d.failure = FailureText(e, file.name);
    }
    return d;
}

std::string DescriptionText(const FileDescription& d) {
    std::string line = PrintableName(d.name) + ": " + d.type;
    if (d.measured) {
        line += ", " + std::to_string(d.width) + " x " + std::to_string(d.height);
        line += ", " + std::to_string(d.bits) + (d.bits == 1 ? " bit" : " bits");
        if (d.colours) line += ", " + std::to_string(*d.colours) + " colours";
    }
    line += ", " + std::to_string(d.size) + " bytes";
    if (!d.refusal.empty()) line += "; " + PrintableName(d.refusal);
    return line;
}

std::string DescriptionJson(const FileDescription& d) {
    nlohmann::ordered_json j;
    j["name"] = d.name;
    j["type"] = d.type;
    if (d.measured) {
        j["width"] = d.width;
        j["height"] = d.height;
        j["bits"] = d.bits;
        j["colours"] = d.colours ? nlohmann::ordered_json(*d.colours) : nlohmann::ordered_json(nullptr);
    }
    j["size"] = d.size;
    j["supported"] = d.refusal.empty();
    if (!d.refusal.empty()) j["reason"] = d.refusal;
    // A name that is not UTF-8 (file names are bytes) gets U+FFFD for each bad byte,
    // so that the line is always valid JSON.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace zv
