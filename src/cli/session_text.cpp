// SPDX-License-Identifier: MIT
#include "cli/session_text.h"

#include <vector>

#include "image/formats.h"
#include "platform/cp437.h"
#include "platform/service_error.h"
#include "records/session.h"

namespace zv {

std::string StatusText(const Session& s) {
    std::string text = s.browser.statusMessage;
    text.erase(text.find_last_not_of(' ') + 1);
    // A refusal longer than the status line is shown cut; a script gets it whole.
    const std::string& refusal = s.browser.refusalText;
    if (!text.empty() && Utf8ToCp437(refusal).starts_with(text)) return refusal;
    return Cp437ToUtf8(text);
}

std::string FailureText(const ServiceError& e, const std::string& name) {
    return e.fileName() == name ? e.message() : e.Text();
}

namespace {

// The length of the UTF-8 sequence at `at` and its code point, or 0 for a byte that
// starts none (or one cut short, overlong or a surrogate).
std::size_t Utf8At(const std::string& text, std::size_t at, char32_t& cp) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(at);
    std::size_t length = first < 0x80         ? 1
                         : (first >> 5) == 6  ? 2
                         : (first >> 4) == 14 ? 3
                         : (first >> 3) == 30 ? 4
                                              : 0;
    if (length == 0 || at + length > text.size()) return 0;
    cp = length == 1 ? first : first & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        cp = cp << 6 | (byte(at + i) & 0x3F);
    }
    constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kLeast[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return length;
}

// What a terminal acts on rather than shows: the C0 and C1 controls and DEL, and the
// marks and overrides that turn the direction of the text after them.
bool ActsOnTerminal(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x061C || cp == 0x200E || cp == 0x200F ||
           (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069);
}

}  // namespace

std::string PrintableName(const std::string& name) {
    std::string out;
    out.reserve(name.size());
    for (std::size_t at = 0; at < name.size();) {
        char32_t cp = 0;
        const std::size_t length = Utf8At(name, at, cp);
        if (length == 0 || ActsOnTerminal(cp)) {
            out += '?';
            at += length == 0 ? 1 : length;
            continue;
        }
        out.append(name, at, length);
        at += length;
    }
    return out;
}

std::string NotAPictureName() {
    std::vector<const ImageFormat*> read;
    for (const ImageFormat& f : ImageFormats())
        if (f.readable) read.push_back(&f);
    std::string text = "not a ";
    for (std::size_t i = 0; i < read.size(); ++i) {
        if (i > 0) text += i + 1 == read.size() ? " or " : ", ";
        text += std::string(".") + read[i]->extension;
    }
    return text + " file";
}

}  // namespace zv
