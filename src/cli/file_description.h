// SPDX-License-Identifier: MIT
#pragma once
// What `zorvane info` tells of one file: its type, size in pixels, depth, colours and
// size on disk, read by the browser's own reader of its type, and for a file the
// browser refuses the reason it gives on its status line.
#include <cstdint>
#include <optional>
#include <string>

namespace zv {

struct Session;

struct FileDescription {
    std::string name;       // as named on the command line
    std::string type;       // "BMP", "TGA" or "BSV"
    bool measured = false;  // width to colours are known (a refused snapshot has none)
    std::int64_t width = 0, height = 0;
    int bits = 0;
    std::optional<std::int64_t> colours;  // none for a depth no image format has
    std::int64_t size = 0;                // bytes on disk
    std::string refusal;                  // empty when the browser shows and converts the file
    std::string failure;                  // the file could not be read at all: nothing else is known
};

struct NamedFile;

FileDescription DescribeFile(Session& s, const NamedFile& file);

// One line, without its line end: "NAME: TYPE, W x H, B bits, C colours, S bytes",
// and "; REASON" for a refused file.
std::string DescriptionText(const FileDescription& d);
// The same as one JSON object on one line, without its line end.
std::string DescriptionJson(const FileDescription& d);

}  // namespace zv
