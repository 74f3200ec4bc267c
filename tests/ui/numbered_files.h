// SPDX-License-Identifier: MIT
#pragma once
// Folders of many image files for the browser's tests: names whose listing order is
// their number, so a test knows which name stands at which position.
#include <cstdio>
#include <string>

#include "support/test_session.h"

namespace zv::test {

// "F001.BMP", "F002.BMP", ...: k from 1.
inline std::string NumberedName(int k, const std::string& extension) {
    char name[16];
    std::snprintf(name, sizeof name, "F%03d.", k);
    return name + extension;
}

// Empty files named 1 to n; the browser never reads them.
inline void WriteNumberedFiles(const TestSession& t, int n, const std::string& extension) {
    for (int k = 1; k <= n; ++k) t.WriteFile(NumberedName(k, extension), "");
}

}  // namespace zv::test
