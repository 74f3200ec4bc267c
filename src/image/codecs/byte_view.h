// SPDX-License-Identifier: MIT
#pragma once
// Little-endian reads over a bounded byte view. Every read checks the bytes left:
// a read that would run past the end yields nothing, so a damaged file can never
// make a parser look outside the bytes it was given.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace zv {

using Bytes = std::span<const std::uint8_t>;

// True when `count` bytes starting at `offset` lie inside `bytes` (64-bit arithmetic,
// so a huge offset from a file field cannot wrap around).
inline bool HasBytes(Bytes bytes, std::uint64_t offset, std::uint64_t count) {
    return offset <= bytes.size() && count <= bytes.size() - offset;
}

inline std::optional<std::uint8_t> ReadU8(Bytes b, std::uint64_t offset) {
    if (!HasBytes(b, offset, 1)) return std::nullopt;
    return b[offset];
}

inline std::optional<std::uint16_t> ReadU16(Bytes b, std::uint64_t offset) {
    if (!HasBytes(b, offset, 2)) return std::nullopt;
    return static_cast<std::uint16_t>(b[offset] | (b[offset + 1] << 8));
}

inline std::optional<std::uint32_t> ReadU32(Bytes b, std::uint64_t offset) {
    if (!HasBytes(b, offset, 4)) return std::nullopt;
    return static_cast<std::uint32_t>(b[offset]) | (static_cast<std::uint32_t>(b[offset + 1]) << 8) |
           (static_cast<std::uint32_t>(b[offset + 2]) << 16) |
           (static_cast<std::uint32_t>(b[offset + 3]) << 24);
}

inline std::optional<std::int32_t> ReadI32(Bytes b, std::uint64_t offset) {
    auto v = ReadU32(b, offset);
    if (!v) return std::nullopt;
    return static_cast<std::int32_t>(*v);
}

// Header fields read from a fixed block of cells that is known to be complete.
inline std::uint16_t CellU16(Bytes b, std::size_t offset) { return ReadU16(b, offset).value_or(0); }
inline std::uint32_t CellU32(Bytes b, std::size_t offset) { return ReadU32(b, offset).value_or(0); }

// The first `N` bytes of a file, each missing byte (a file shorter than N) as 32.
template <std::size_t N>
std::array<std::uint8_t, N> HeaderCells(Bytes file) {
    std::array<std::uint8_t, N> cells;
    cells.fill(32);
    for (std::size_t i = 0; i < N && i < file.size(); ++i) cells[i] = file[i];
    return cells;
}

// Appends little-endian numbers to a byte vector being built.
template <typename Vec>
void PutU16(Vec& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
template <typename Vec>
void PutU32(Vec& out, std::uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

}  // namespace zv
