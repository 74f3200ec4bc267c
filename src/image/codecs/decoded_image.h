// SPDX-License-Identifier: MIT
#pragma once
// What a reader makes of a file before anything goes into the store: the header
// fields it found and, when the file is accepted, the whole picture. The store is
// changed only from a finished decode, so a refused or damaged file never leaves a
// half-read palette or half-read rows behind.
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "colour/palette.h"
#include "platform/vga_modes.h"

namespace zv {

// The width, height and depth as the header gives them (height without the sign a
// top-down BMP stores), before any check.
struct HeaderFields {
    std::int64_t width = 0;
    std::int64_t height = 0;
    int bitsPerPixel = 0;
};

// Why a file was refused; the user sees "Unsupported File Format" for all of them,
// followed by the reason in a few words.
enum class Refusal {
    None,
    SupportRule,  // a depth the format's decoder does not take, or larger than 320 x 200
    Empty,        // a width or height of 0: no picture to show or write
    Compression,  // a compression or image type the reader does not decode
    Layout,       // not a file of the type, or fields that contradict each other
    Truncated,    // the file ends before its headers, palette or pixels do
};

// The reasons the readers give most often.
inline constexpr const char* kCutShort = "file is cut short";
inline constexpr const char* kDamagedHeader = "damaged header";
inline constexpr const char* kNoPixelData = "no pixel data";

struct DecodedImage {
    int width = 0;
    int height = 0;
    Palette palette{};  // as the file gives it, 8 bits a component
    // width * height palette entries, row 0 on top, left to right.
    std::vector<std::uint8_t> pixels;
    int colourMode = 1;              // 1: needs the 256-colour mode
    bool storedBottomFirst = false;  // the file's row order, in which rows are handed to the store
};

struct DecodeResult {
    HeaderFields fields;
    Refusal refusal = Refusal::None;
    std::string reason;                 // of a refusal, in a few words: "24-bit BMP", "file is cut short"
    std::optional<DecodedImage> image;  // set exactly when refusal is None
    bool accepted() const { return refusal == Refusal::None; }
};

// A refusal of a file whose header gave `fields`.
inline DecodeResult Refused(const HeaderFields& fields, Refusal why, std::string reason) {
    DecodeResult r;
    r.fields = fields;
    r.refusal = why;
    r.reason = std::move(reason);
    return r;
}

// The support rule shared by every reader: 8 bits per pixel and at most 320 x 200,
// and a picture of at least one pixel. Gives the refusal of a header that fails it,
// with its reason ("24-bit TGA", "640 x 480 is larger than 320 x 200"), or nothing
// when the header passes. `type` names the format: "BMP", "TGA". A format whose
// decoder widens fewer bits to one palette entry a pixel (BMP and PCX: 1 and 4) names
// the depths it takes in `depths`; true colour stays refused everywhere, since
// reducing it to 256 colours would change the picture.
inline std::optional<DecodeResult> SupportRuleRefusal(const HeaderFields& f, std::string_view type,
                                                      std::initializer_list<int> depths = {8}) {
    constexpr std::size_t kReasonRoom = 60 - 25;  // after "Unsupported File Format: " on the status line
    if (std::find(depths.begin(), depths.end(), f.bitsPerPixel) == depths.end())
        return Refused(f, Refusal::SupportRule, std::to_string(f.bitsPerPixel) + "-bit " + std::string(type));
    if (f.width < 0 || f.height < 0) return Refused(f, Refusal::SupportRule, kDamagedHeader);
    const std::string size = std::to_string(f.width) + " x " + std::to_string(f.height);
    if (f.width > kMaxWidth || f.height > kMaxHeight) {
        const std::string limit =
            "larger than " + std::to_string(kMaxWidth) + " x " + std::to_string(kMaxHeight);
        std::string reason = size + " is " + limit;
        if (reason.size() > kReasonRoom) reason = limit;
        return Refused(f, Refusal::SupportRule, reason);
    }
    if (f.width == 0 || f.height == 0) return Refused(f, Refusal::Empty, size + " has no pixels");
    return std::nullopt;
}

}  // namespace zv
