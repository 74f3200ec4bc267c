// SPDX-License-Identifier: MIT
#include "app/name_filter.h"

#include "image/formats.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/keys.h"
#include "records/session.h"
#include "ui/file_page.h"
#include "ui/main_screen.h"
#include "ui/tags.h"

namespace zv {
namespace {

constexpr const char* kPromptLead = "Names like: ";
// What fits on the status line after the lead and before the caret.
constexpr std::size_t kLongestPattern = kStatusWidth - 12 - 1;

// Reads the pattern. Returns false when the window was closed (nothing is to change);
// `typed` is then left as it was. Esc empties it: every name again.
bool ReadPattern(Session& s, std::string& typed) {
    std::string text = Utf8ToCp437(typed);
    for (;;) {
        SetStatusMessage(s.browser, NameFilterPrompt(text));
        ShowStatus(s);
        const std::string key = WaitForKey(s.machine);
        if (CloseRequested(s.machine)) return false;
        if (key == key::Enter) break;
        if (key == key::Esc) {
            text.clear();
            break;
        }
        if (key == key::Backspace) {
            if (!text.empty()) text.pop_back();
        } else if (key.size() == 1 && static_cast<unsigned char>(key[0]) >= 32 &&
                   text.size() < kLongestPattern) {
            text += key;
        }
    }
    typed = Cp437ToUtf8(text);
    return true;
}

// "3 BMP files match h1*", or "No BMP files match h1*".
std::string MatchText(const BrowserState& b) {
    const int listed = (b.pageCount - 1) * kSlots + b.lastPageCount;
    const std::string count = listed == 0 ? "No" : std::to_string(listed);
    return count + " " + b.fileType + (listed == 1 ? " file matches " : " files match ") + b.nameFilter;
}

}  // namespace

std::string NameFilterPrompt(const std::string& typed) { return kPromptLead + typed + "_"; }

void NameFilterCommand(Session& s) {
    BrowserState& b = s.browser;
    std::string pattern = b.nameFilter;
    const bool read = ReadPattern(s, pattern);
    b.lastKey.clear();  // the Enter or Esc of the prompt starts nothing else
    if (!read) return;
    const std::string under = b.currentName;
    b.nameFilter = pattern;
    b.page = 1;
    b.slot = 1;
    // The title bar loses any earlier pattern; the cursor stays on its file where the
    // new list still holds it.
    DrawMainScreen(s);
    SearchFiles(s, Listed(b).extension);
    if (PutCursorOn(b, under)) DrawFilePage(s);
    b.previousSlot = b.slot;
    MoveHighlight(s);
    // A list cut at 800 names says so already.
    if (!b.nameFilter.empty() && b.statusMessage == std::string(kStatusWidth, ' ')) {
        SetStatusMessage(b, Utf8ToCp437(MatchText(b)));
        ShowStatus(s);
    }
}

}  // namespace zv
