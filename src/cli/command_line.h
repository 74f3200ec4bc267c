// SPDX-License-Identifier: MIT
#pragma once
// The arguments of the commands for scripts, `zorvane info` and `zorvane convert`.
#include <optional>
#include <string>
#include <vector>

#include "image/codecs/palette_export.h"

namespace zv {

// The most workers -j may ask for.
inline constexpr unsigned kMostJobs = 256;

struct InfoArguments {
    bool json = false;
    std::vector<std::string> files;
};

struct ConvertArguments {
    std::string target;  // the type code written: "BMP", "TGA", "BSV", "PNG", "GIF"
    bool gray = false;   // the palette made gray first, the output prefixed "g_"
    // With --scale, one pixel of every step x step block is kept (1, 2, 4, 8 or 16) and
    // the output is prefixed "s_", as the scaled copies are, at 1 too; 0 without it.
    int step = 0;
    std::optional<std::string> outFolder;  // where the outputs go; else beside each source
    // A PNG's rows written enlarged: each pixel 2 to 8 times across and down (1
    // without --enlarge), and with --aspect rows repeated further for 4:3.
    int enlarge = 1;
    bool aspect = false;
    // The worker threads asked for with -j (1 to kMostJobs); 0: the default number.
    unsigned jobs = 0;
    std::vector<std::string> files;
};

struct PaletteArguments {
    PaletteFileFormat format = PaletteFileFormat::Gpl;
    std::optional<std::string> out;  // the file written; else standard output
    std::string file;
};

// What the arguments after the command's name ask for. `error` is set, and the rest
// means nothing, when they are not a valid use of the command; `help` when they ask
// for the command's help text.
template <typename Arguments>
struct Parsed {
    Arguments arguments;
    bool help = false;
    std::string error;
};

Parsed<InfoArguments> ParseInfoArguments(const std::vector<std::string>& args);
Parsed<ConvertArguments> ParseConvertArguments(const std::vector<std::string>& args);
Parsed<PaletteArguments> ParsePaletteArguments(const std::vector<std::string>& args);

}  // namespace zv
