// SPDX-License-Identifier: MIT
#pragma once
// The browser's command line: the display to use, the dialogs' colours, and the
// folder to open, or a file to open its folder on, its type listed and the cursor on
// it. The colours may also come from the environment (ZORVANE_COLOURS); an argument
// wins over it.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/colour_scheme.h"

namespace zv {

struct StartArguments {
    bool help = false;     // --help, -h
    bool version = false;  // --version
    std::string display;   // "--window", "--terminal", or "" for the usual choice
    ColourScheme colours = ColourScheme::Standard;
    std::string path;  // the folder or file as named, "" when none was
    std::filesystem::path folder = ".";
    std::string type = "BMP";  // the type listed at the start
    std::string name;          // the file the cursor starts on; "" for the first name
    // What is wrong with the arguments, in one line that names the argument; "" when
    // nothing is. The first fault found is the one told.
    std::string error;
};

// The arguments after the program's name, in order. A folder is taken as it is; a
// file must exist and be of a type the browser lists. "--" ends the options, so a
// name after it may start with "-". --help and --version end the reading where they
// stand. `colourVariable` is the value of ZORVANE_COLOURS (null when unset).
StartArguments ReadStartArguments(const std::vector<std::string>& arguments,
                                  const char* colourVariable = nullptr);

}  // namespace zv
