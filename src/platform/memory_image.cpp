// SPDX-License-Identifier: MIT
// Memory-image files: a 7-byte head (mark 253, segment word, offset word, data
// length L, all words little-endian) followed by L bytes of memory.
#include <array>
#include <cstring>

#include "platform/file_io.h"
#include "platform/file_names.h"
#include "platform/files.h"
#include "platform/machine.h"
#include "platform/open_files_impl.h"
#include "platform/service_error.h"

namespace zv {
namespace {

constexpr std::uint8_t kMark = 253;
constexpr std::size_t kHeadBytes = 7;
constexpr std::size_t kMarkOffset = 0, kSegmentOffset = 1, kOffsetOffset = 3, kLengthOffset = 5;
// Where the saved memory lay is recorded but never used when loading; these are the
// values this program writes.
constexpr std::uint16_t kSegment = 0, kOffset = 0;

void PutWord(std::uint8_t* at, std::uint16_t v) {
    at[0] = static_cast<std::uint8_t>(v & 0xFF);
    at[1] = static_cast<std::uint8_t>(v >> 8);
}

}  // namespace

void SaveMemoryImage(Machine& m, std::string_view name, std::span<const std::uint8_t> data) {
    if (data.size() > 0xFFFF) throw ServiceError(kIllegalFunctionCall, StripName(name));
    std::array<std::uint8_t, kHeadBytes> head{};
    head[kMarkOffset] = kMark;
    PutWord(&head[kSegmentOffset], kSegment);
    PutWord(&head[kOffsetOffset], kOffset);
    PutWord(&head[kLengthOffset], static_cast<std::uint16_t>(data.size()));
    // Written in one piece as the binary output: CloseAll puts it in place, with the
    // palette written beside it, and an existing file of the name is replaced only by
    // a complete one.
    OpenBinaryOut(m, name);
    WriteAt(m, 1, head);
    WriteAt(m, LastPosition(m) + 1, data);
}

}  // namespace zv
