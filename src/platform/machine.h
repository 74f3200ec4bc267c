// SPDX-License-Identifier: MIT
#pragma once
// The machine Zorvane runs on: text screen, VGA, open files, the folder it works in
// and the display that presents it all. One Machine per session; nothing global.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/colour_scheme.h"
#include "platform/files.h"
#include "platform/folder_names.h"
#include "platform/frames.h"
#include "platform/pacer.h"
#include "platform/text_screen.h"
#include "platform/vga.h"

namespace zv {

class Display;

struct Machine {
    TextScreen text;
    Vga vga;
    OpenFiles files;
    std::filesystem::path folder = ".";  // the "current directory" every name is relative to
    // The folder's names by letter case, for names that do not exist as given. A
    // cache that looking a name up keeps current, hence mutable.
    mutable FolderNames names;
    Display* display = nullptr;       // not owned; must be set before PollKey
    std::uint64_t changes = 0;        // raised when a cell, pixel, palette entry or mode takes another value
    std::uint64_t polledChanges = 0;  // `changes` as the previous PollKey saw it
    bool polledKey = false;           // the previous PollKey returned a key
    FramePace frames;                 // when work that reads no keys next presents
    Pacer pacer;                      // when the display presents and is asked for input
    ColourScheme colours = ColourScheme::Standard;  // the dialogs' colours (SetColour)
    // What the user sees the program as working on, for the display's window or
    // terminal title ("" leaves the display's own).
    std::string title;
};

inline void MarkChanged(Machine& m) { ++m.changes; }
inline void SetTitle(Machine& m, const std::string& title) {
    if (m.title == title) return;
    m.title = title;
    MarkChanged(m);
}

}  // namespace zv
