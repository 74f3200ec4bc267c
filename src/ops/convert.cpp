// SPDX-License-Identifier: MIT
// F6: conversion of the file under the cursor (the tagged files: batch_convert.cpp) to the type
// chosen in the "Save File Type" dialog. The image passes through the one store: a
// reader fills it, a writer empties it.
#include "ops/convert.h"

#include <string>
#include <vector>

#include "image/formats.h"
#include "image/image_file.h"
#include "ops/batch_convert.h"
#include "ops/crop.h"
#include "ops/written_files.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/vga_modes.h"
#include "records/session.h"
#include "ui/file_page.h"
#include "ui/main_screen.h"
#include "ui/menu_dialog.h"
#include "ui/tags.h"
#include "view/full_view.h"

namespace zv {

namespace {

// A snapshot source passes through the crop editor on its way into the store; Esc
// there leaves it, like a refused file, with nothing to write.
bool LoadSource(Session& s) {
    const ImageFormat& source = Listed(s.browser);
    if (!LoadAs(s, source)) return false;
    // A snapshot whose rows are not all in its file is viewed, never converted: what
    // it lacks would be written as if it were the picture.
    if (source.snapshot && s.image.grabCutShort) {
        ShowUnsupported(s, kSnapshotCutShort);
        return false;
    }
    if (source.snapshot) {
        ShowBsvView(s);
        return EditCrop(s);
    }
    return true;
}

void SaveTarget(Session& s) {
    const ImageFormat& target = FormatOf(s.browser.saveType);
    if (!target.snapshot) {
        SaveAs(s, target);
        return;
    }
    // The snapshot writer grabs the image from the graphics screen. A BMP or TGA
    // source gets its mode from the full view; a cropped snapshot the mode its viewer
    // uses for its colour mode.
    if (Listed(s.browser).snapshot) SetScreenMode(s.machine, ModeForColourMode(s.image.colourMode));
    ShowWholePicture(s);
    SaveAs(s, target);
    DrawMainScreen(s);
}

void ConvertSingle(Session& s) {
    BrowserState& b = s.browser;
    const std::string source = b.currentName;
    if (!ChooseSaveTypeOrRedraw(s)) return;
    const bool written = ConvertFile(s);
    // A refused source keeps its reason on the status line under the redrawn browser;
    // a written one is named there once it is in place.
    std::string message = b.statusMessage;
    if (written) {
        CloseAll(s.machine);
        message = WrittenText(s, FormatOf(b.saveType));
    }
    ListAgain(s, source);
    SetStatusMessage(b, message);
    ShowStatus(s);
}

}  // namespace

bool ChooseSaveType(Session& s) {
    const std::vector<const ImageFormat*> targets = WritableFormats();
    if (!RunMenuDialog(s, "Save File Type", MenuTexts(targets), 1)) return false;
    s.browser.saveType = targets[static_cast<std::size_t>(s.browser.menuRow - 1)]->type;
    return true;
}

bool ChooseSaveTypeOrRedraw(Session& s) {
    if (ChooseSaveType(s)) return true;
    // The dialog left by Esc (or a closed window) has covered part of the page.
    DrawFilePage(s);
    MoveHighlight(s);
    return false;
}

bool ConvertFile(Session& s) {
    // A refused source is never written: the store does not hold it, and a target of
    // the same type would overwrite the source with the previous image.
    if (!LoadSource(s)) return false;
    SaveTarget(s);
    return true;
}

void SaveConverted(Session& s) { SaveTarget(s); }

void ConvertCommand(Session& s) {
    BrowserState& b = s.browser;
    // F6 never does nothing without a word: with no tag on a name it converts the
    // file under the cursor, and with no file there either it says so.
    if (b.taggedCount > 0 && !TaggedFiles(b).empty()) {
        ConvertTagged(s);
    } else if (!b.currentName.empty()) {
        ConvertSingle(s);
    } else {
        SetStatusMessage(b, "No file to convert");
        ShowStatus(s);
    }
    // The Enter that closed the dialog must not start the full view this turn.
    s.browser.lastKey = "";
}

}  // namespace zv
