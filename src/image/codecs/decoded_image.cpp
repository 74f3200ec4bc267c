/*
 * Checks a picture header's depth, then its size, and returns a refusal with a short reason for
 * the first failure, or nothing when it passes.
 */
#include "image/codecs/decoded_image.h"

#include <string>

namespace zv {

namespace {

constexpr std::int64_t kMaxWidth = 320;
constexpr std::int64_t kMaxHeight = 200;
// What follows "Unsupported File Format: " on the 60-character status line.
constexpr std::size_t kReasonRoom = 60 - 25;

}  // namespace

std::optional<DecodeResult> SupportRuleRefusal(const HeaderFields& f, std::string_view type) {
    if (f.bitsPerPixel != 8)
        return Refused(f, Refusal::SupportRule, std::to_string(f.bitsPerPixel) + "-bit " + std::string(type));
    if (f.width < 0 || f.height < 0) return Refused(f, Refusal::SupportRule, kDamagedHeader);
    const std::string size = std::to_string(f.width) + " x " + std::to_string(f.height);
    if (f.width > kMaxWidth || f.height > kMaxHeight) {
        std::string reason = size + " is larger than 320 x 200";
        // 1024 x 768 gives exactly 35 characters and is kept; 1024 x 1024 gives 36, so the size is
        // dropped.
        if (reason.size() > kReasonRoom) reason = "larger than 320 x 200";
        return Refused(f, Refusal::SupportRule, reason);
    }
    // Tested after the limits, so 0 x 300 is refused as too large, not as Empty.
    if (f.width == 0 || f.height == 0) return Refused(f, Refusal::Empty, size + " has no pixels");
    return std::nullopt;
}

}  // namespace zv
