// SPDX-License-Identifier: MIT
#include "app/command_table.h"

#include <cctype>
#include <string>

#include "app/browser.h"
#include "app/cursor.h"
#include "app/delete_command.h"
#include "app/file_type_dialog.h"
#include "app/help_command.h"
#include "app/name_filter.h"
#include "app/quit_prompt.h"
#include "app/tagging.h"
#include "image/file_info.h"
#include "image/formats.h"
#include "ops/convert.h"
#include "ops/gray_scale.h"
#include "ops/scale.h"
#include "platform/keys.h"
#include "records/session.h"
#include "ui/file_page.h"
#include "view/full_view.h"
#include "view/quick_view.h"
#include "view/scaled_preview.h"

namespace zv {
namespace {

const BrowserState& B(const Session& s) { return s.browser; }

bool Key(const Session& s, const std::string& k) { return B(s).lastKey == k; }
bool Letter(const Session& s, char upper) {
    const std::string& k = B(s).lastKey;
    return k.size() == 1 && std::toupper(static_cast<unsigned char>(k[0])) == upper;
}
bool Arrow(const Session& s) {
    return Key(s, key::Up) || Key(s, key::Down) || Key(s, key::Left) || Key(s, key::Right);
}
bool TagKey(const Session& s) { return Letter(s, 'T') || Letter(s, 'U'); }
bool FullPage(const Session& s) { return B(s).page < B(s).pageCount; }
bool LastPage(const Session& s) { return B(s).page == B(s).pageCount; }
// The commands that open or delete the file under the cursor do nothing on an
// empty entry (an empty list, or the empty last page of a list of 80 x k names).
bool OnName(const Session& s) { return !B(s).currentName.empty(); }

template <void (*Command)(Session&)>
AfterCommand Then(Session& s) {
    Command(s);
    return AfterCommand::NextRow;
}

AfterCommand FileInfo(Session& s) {
    ShowFileInfo(s);
    DrawFilePage(s);
    MoveHighlight(s);
    return AfterCommand::NextRow;
}

AfterCommand ChooseType(Session& s) {
    BrowserState& b = s.browser;
    // Esc leaves the dialog with the list, the cursor and the tags as they were.
    if (!ChooseFileType(s)) {
        DrawFilePage(s);
        MoveHighlight(s);
        return AfterCommand::NextRow;
    }
    for (auto& page : b.tags) page.fill(0);
    b.taggedCount = 0;
    b.unlistedTags.clear();
    b.page = 1;
    b.slot = 1;
    SearchFiles(s, Listed(b).extension);
    MoveHighlight(s);
    // The Enter that closed the dialog must not start the full view as well.
    b.lastKey.clear();
    return AfterCommand::NextRow;
}

AfterCommand Delete(Session& s) { return DeleteCommand(s) ? AfterCommand::NextRow : AfterCommand::EndTurn; }

AfterCommand Quit(Session& s) {
    if (AskQuit(s)) return AfterCommand::Quit;
    const std::string functionKey = FunctionKeyOfAnswer(s.browser.lastKey);
    if (functionKey.empty()) return AfterCommand::NextRow;
    s.browser.lastKey = functionKey;
    return RunCommands(s) ? AfterCommand::EndTurn : AfterCommand::Quit;
}

const CommandRow kTable[] = {
    {"arrows, full page", [](const Session& s) { return Arrow(s) && FullPage(s); }, Then<MoveOnFullPage>},
    {"arrows, last page", [](const Session& s) { return Arrow(s) && LastPage(s); }, Then<MoveOnLastPage>},
    {"PgUp", [](const Session& s) { return Key(s, key::PgUp) && B(s).page > 1; }, Then<PreviousPage>},
    {"PgDn", [](const Session& s) { return Key(s, key::PgDn) && FullPage(s); }, Then<NextPage>},
    {"F1 help", [](const Session& s) { return Key(s, key::F1); }, Then<HelpCommand>},
    // F2 describes the files of a type with a header to probe.
    {"F2 file info",
     [](const Session& s) { return Key(s, key::F2) && Listed(B(s)).decode != nullptr && OnName(s); },
     FileInfo},
    {"F3 file type", [](const Session& s) { return Key(s, key::F3); }, ChooseType},
    {"F4 preview", [](const Session& s) { return Key(s, key::F4) && OnName(s); }, Then<PreviewCommand>},
    {"F5 quick view", [](const Session& s) { return Key(s, key::F5) && OnName(s); }, Then<QuickViewCommand>},
    // The convert command tells the single conversion (no marks) from the batch.
    {"F6 convert", [](const Session& s) { return Key(s, key::F6) && (B(s).taggedCount > 0 || OnName(s)); },
     Then<ConvertCommand>},
    {"F7 gray scale", [](const Session& s) { return Key(s, key::F7) && OnName(s); }, Then<GrayScaleCommand>},
    {"F8 scale", [](const Session& s) { return Key(s, key::F8) && OnName(s); }, Then<ScaleCommand>},
    {"Enter full view", [](const Session& s) { return Key(s, key::Enter) && OnName(s); }, Then<EnterCommand>},
    {"T/U, full page", [](const Session& s) { return TagKey(s) && FullPage(s) && Listed(B(s)).taggable; },
     Then<TagOnFullPage>},
    {"T/U, last page", [](const Session& s) { return TagKey(s) && LastPage(s) && Listed(B(s)).taggable; },
     Then<TagOnLastPage>},
    {"D delete", [](const Session& s) { return Letter(s, 'D') && OnName(s); }, Delete},
    {"/ name filter", [](const Session& s) { return Key(s, "/"); }, Then<NameFilterCommand>},
    {"Esc quit", [](const Session& s) { return Key(s, key::Esc); }, Quit},
};

}  // namespace

std::span<const CommandRow> CommandTable() { return kTable; }

}  // namespace zv
