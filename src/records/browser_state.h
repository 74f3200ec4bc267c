// SPDX-License-Identifier: MIT
#pragma once
// The browser's record: list type, cursor, pages, names, tags, flags, status text.
#include <array>
#include <cstdint>
#include <set>
#include <string>

namespace zv {

inline constexpr int kPages = 10;
inline constexpr int kSlots = 80;
inline constexpr int kNameWidth = 14;  // characters of a name the grid shows
inline constexpr int kStatusWidth = 60;

struct BrowserState {
    std::string fileType = "BMP";  // the type listed: a type code of image/formats
    std::string saveType;          // the target of a conversion
    std::string currentName;       // the name under the cursor (whole name)
    int page = 1;                  // 1-10
    int slot = 1;                  // 1-80
    int previousSlot = 1;
    int pageCount = 0;
    int lastPageCount = 0;
    int taggedCount = 0;
    // fileNames[page - 1][slot - 1]: the whole name of the listed file; "" = empty entry.
    // The grid shows 14 characters of it (see ui/); file services get it whole.
    std::array<std::array<std::string, kSlots>, kPages> fileNames{};
    std::array<std::array<std::int16_t, kSlots>, kPages> tags{};
    int aborted = 0;
    int unsupported = 0;
    std::string unsupportedReason;  // why the probe refused the file, when it knows
    // The last refusal's whole text, of which the status line may show only the start.
    std::string refusalText;
    int menuRow = 0;
    float scaleFactor = 0;
    std::int16_t progressPercent = 0;
    std::string statusMessage = std::string(kStatusWidth, ' ');  // always 60 characters
    std::string lastKey;
    // The key that ended the wait after the last refusal's message: never a command,
    // but a batch ends on an Esc there.
    std::string messageKey;
    // The shell wildcard pattern the listed names must match (any letter case); ""
    // lists every file of the type.
    std::string nameFilter;
    // Tagged names that the listing leaves out (a name pattern, or beyond the 800th
    // name) while their files are still there: the tags come back when the names are
    // listed again. Only listed tags count and convert. F3 forgets these too.
    std::set<std::string> unlistedTags;
};

inline std::string& FileNameAt(BrowserState& b, int page, int slot) {
    return b.fileNames[static_cast<std::size_t>(page - 1)][static_cast<std::size_t>(slot - 1)];
}
inline std::int16_t& TagAt(BrowserState& b, int page, int slot) {
    return b.tags[static_cast<std::size_t>(page - 1)][static_cast<std::size_t>(slot - 1)];
}

// Stores a text into the 60-character status message: cut, or filled with blanks.
inline void SetStatusMessage(BrowserState& b, const std::string& text) {
    b.statusMessage = text.substr(0, kStatusWidth);
    b.statusMessage.resize(kStatusWidth, ' ');
}

}  // namespace zv
