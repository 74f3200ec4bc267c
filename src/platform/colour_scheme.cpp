// SPDX-License-Identifier: MIT
#include "platform/colour_scheme.h"

namespace zv {

namespace {

constexpr int kDialogPaper = 11;  // light cyan

}  // namespace

std::optional<ColourScheme> ColourSchemeNamed(std::string_view name) {
    // The match is exact, letter case included: "Readable" gives nothing.
    if (name == "standard") return ColourScheme::Standard;
    if (name == "readable") return ColourScheme::Readable;
    return std::nullopt;
}

int InkFor(ColourScheme scheme, int fg, int bg) {
    // Ink changes only on this paper: in Readable, 14 on 11 becomes 0, but 14 on 0 stays 14.
    if (scheme != ColourScheme::Readable || bg != kDialogPaper) return fg;
    switch (fg) {
        case 14:  // yellow
            return 0;
        case 15:  // white
            return 1;
        default:
            return fg;
    }
}

}  // namespace zv
