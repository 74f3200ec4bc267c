#include "image/output_name.h"

#include "records/session.h"

namespace zv {

// The whole base name is kept, cut at its last "." only, so that sources whose
// names share their first characters still get outputs of their own.
void MakeOutputName(Session& s, const std::string& prefix, const std::string& extension) {
    std::string name = s.browser.currentName;
    // Trailing blanks are no part of a name (a name may come blank-filled).
    name.erase(name.find_last_not_of(' ') + 1);
    const auto dot = name.rfind('.');
    if (dot != std::string::npos) name.erase(dot);
    s.browser.currentName = prefix + name + extension;
}

}  // namespace zv
