// SPDX-License-Identifier: MIT
#include "image/output_name.h"

#include "platform/file_names.h"
#include "records/session.h"

namespace zv {

// The whole base name is kept, cut at its last "." only, so that sources whose
// names share their first characters still get outputs of their own.
void MakeOutputName(Session& s, const std::string& prefix, const std::string& extension) {
    std::string name = s.browser.currentName;
    // Trailing blanks are no part of a name (a name may come blank-filled).
    name.erase(name.find_last_not_of(' ') + 1);
    const auto dot = name.rfind('.');
    // A name that already has the extension, in any letter case, is its own output:
    // converting a.BMP to BMP writes over a.BMP itself, never over a twin a.bmp.
    if (prefix.empty() && dot != std::string::npos && EqualIgnoringCase(name.substr(dot), extension)) {
        s.browser.currentName = name;
        return;
    }
    if (dot != std::string::npos) name.erase(dot);
    s.browser.currentName = prefix + name + extension;
}

}  // namespace zv
