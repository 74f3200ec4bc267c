// SPDX-License-Identifier: MIT
#pragma once
// What a mouse action means in the browser, for displays that have a pointer
// (platform/keys.h): a click on a legend item presses its key, a click on a name
// moves the cursor there, a double click on a name shows it as Enter does. The wheel
// arrives as PgUp and PgDn already.
#include <string>

namespace zv {
struct Session;

// The key `key` stands for in the command loop. A mouse action becomes the key it
// means ("" when it means nothing, or when it has done its work: a cursor move);
// every other key comes back as it is.
std::string BrowserKeyOf(Session& s, const std::string& key);

}  // namespace zv
