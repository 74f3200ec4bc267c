// SPDX-License-Identifier: MIT
#include "image/codecs/png_format.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "records/image_store.h"

namespace zv {
namespace {

// Decodes PNG bytes into one palette index a pixel and writes a store back out as an 8-bit palette
// PNG, with libpng doing the compression both ways. On reading, the header is parsed by hand
// first, so unsupported files are refused with a precise reason and the picture is sized before
// libpng starts. The pixel buffer and row pointers made from that header are then filled by a
// callback-driven read. On writing, one size calculation serves the line buffer, the header and
// the row loop, which must agree. libpng reports errors by a long jump, so the functions it can
// jump out of keep their buffers in the caller.
constexpr std::array<std::uint8_t, png::kSignatureBytes> kSignature = {0x89, 'P',  'N',  'G',
                                                                       '\r', '\n', 0x1A, '\n'};

// Gives 0 when fewer than four bytes remain, so a short header yields zero sizes instead of a read
// past its end. Bytes 00 00 01 40 give 320.
std::uint32_t BigU32(Bytes b, std::size_t at) {
    if (!HasBytes(b, at, 4)) return 0;
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) |
           b[at + 3];
}

int SamplesPerPixel(std::uint8_t colourType) {
    switch (colourType) {
        case png::kTypeRgb:
            return 3;
        case png::kTypeGrayAlpha:
            return 2;
        case png::kTypeRgba:
            return 4;
        default:
            return 1;
    }
}

// Errors end the decode by the jump libpng sets up; warnings (a damaged ancillary
// chunk, which libpng skips) say nothing.
[[noreturn]] void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnWarning(png_structp, png_const_charp) {}

struct Input {
    Bytes file;
    std::size_t at = 0;
    // Set just before the error jump, which carries no reason back; DecodePng reads it afterwards
    // to tell a file cut short from damaged data.
    bool ranOut = false;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t n) {
    auto* in = static_cast<Input*>(png_get_io_ptr(png));
    if (!HasBytes(in->file, in->at, n)) {
        in->ranOut = true;
        // png_error does not return, so the copy below runs only when all n bytes are there.
        png_error(png, "cut short");
    }
    std::memcpy(out, in->file.data() + in->at, n);
    in->at += n;
}

// libpng's part of the decode, over a picture already sized from the header: its
// rows, one byte a pixel, and its palette. Nothing here owns memory, so the jump of an
// error leaves nothing behind. False on any error.
bool ReadPixels(Input& in, DecodedImage& img, png_bytep* rows) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    // The jump target must be set before the libpng calls below, since OnError jumps to it. With a
    // null info the setjmp is skipped and only the read struct is freed.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &in, ReadFromMemory);
    png_set_user_limits(png, kMaxWidth, kMaxHeight);
    // Caps the memory one ancillary chunk may take at 1 MiB, whatever length the file claims.
    png_set_chunk_malloc_max(png, 1 << 20);
    png_read_info(png, info);
    const int depth = png_get_bit_depth(png, info);
    const int type = png_get_color_type(png, info);
    // The row buffers were sized from the hand-parsed header, so libpng must have read the same
    // dimensions before it writes into them.
    if (png_get_image_width(png, info) != static_cast<png_uint_32>(img.width) ||
        png_get_image_height(png, info) != static_cast<png_uint_32>(img.height))
        png_error(png, "header");
    // Packing spreads small pixels to one byte each without scaling them, so a 2-bit 3 stays 3 and
    // still works as a palette index. It and the interlace handling must be set before
    // png_read_update_info, which recomputes the row size checked next.
    if (depth < 8) png_set_packing(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // Each row pointer has room for exactly `width` bytes; any other row size would spill into the
    // next row or past the buffer.
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(img.width)) png_error(png, "row size");
    if (type == PNG_COLOR_TYPE_PALETTE) {
        png_colorp colours = nullptr;
        int count = 0;
        if (png_get_PLTE(png, info, &colours, &count) == 0) png_error(png, "no palette");
        for (int i = 0; i < count && i < 256; ++i)
            img.palette[static_cast<std::size_t>(i)] =
                PaletteEntry::FromBytes(colours[i].blue, colours[i].green, colours[i].red);
    } else {
        // Spreads the samples evenly over 0 to 255: at 2 bits, top is 3 and the values 0 to 3
        // become 0, 85, 170 and 255.
        const int top = (1 << depth) - 1;
        for (int v = 0; v <= top; ++v)
            img.palette[static_cast<std::size_t>(v)] =
                PaletteEntry::Gray(static_cast<std::uint8_t>(v * 255 / top));
    }
    png_read_image(png, rows);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

DecodeResult Refuse(const HeaderFields& f, Refusal why, std::string reason) {
    return Refused(f, why, std::move(reason));
}

}  // namespace

bool IsPngSignature(Bytes file) {
    return file.size() >= kSignature.size() && std::equal(kSignature.begin(), kSignature.end(), file.begin());
}

HeaderFields PngHeaderFields(Bytes header) {
    HeaderFields f;
    f.width = BigU32(header, png::kWidth);
    f.height = BigU32(header, png::kHeight);
    // The colour type lies one byte after the bit depth, so this single check covers both reads.
    // An 8-bit RGBA header gives 4 * 8 = 32.
    if (HasBytes(header, png::kColourType, 1))
        f.bitsPerPixel = SamplesPerPixel(header[png::kColourType]) * header[png::kBitDepth];
    return f;
}

DecodeResult DecodePng(Bytes file) {
    const HeaderFields fields = PngHeaderFields(file);
    if (file.size() < kSignature.size()) return Refuse(fields, Refusal::Truncated, kCutShort);
    if (!IsPngSignature(file)) return Refuse(fields, Refusal::Layout, "not a PNG file");
    if (file.size() < png::kHeaderCells) return Refuse(fields, Refusal::Truncated, kCutShort);
    // IHDR must be the first chunk and 13 bytes long; the fixed offsets used here depend on both.
    if (std::memcmp(file.data() + png::kIhdrType, "IHDR", 4) != 0 || BigU32(file, 8) != 13)
        return Refuse(fields, Refusal::Layout, kDamagedHeader);
    const std::uint8_t depth = file[png::kBitDepth];
    const std::uint8_t type = file[png::kColourType];
    // Tested before the depth, so a 16-bit true-colour file is reported as true-colour.
    if (type == png::kTypeRgb || type == png::kTypeRgba)
        return Refuse(fields, Refusal::SupportRule, "true-colour PNG");
    if (type == png::kTypeGrayAlpha)
        return Refuse(fields, Refusal::SupportRule, "gray PNG with transparency");
    if (depth == 16) return Refuse(fields, Refusal::SupportRule, "16-bit PNG");
    if ((type != png::kTypePalette && type != png::kTypeGray) ||
        (depth != 1 && depth != 2 && depth != 4 && depth != 8) || file[png::kInterlace] > 1)
        return Refuse(fields, Refusal::Layout, kDamagedHeader);
    // Pictures of fewer bits are read into one byte a pixel, losing nothing.
    HeaderFields eight = fields;
    eight.bitsPerPixel = 8;
    if (auto refused = SupportRuleRefusal(eight, "PNG")) {
        // The refusal was worked out with the depth set to 8; the caller gets the file's own depth
        // back.
        refused->fields = fields;
        return *refused;
    }

    DecodedImage img;
    img.width = static_cast<int>(fields.width);
    img.height = static_cast<int>(fields.height);
    img.pixels.assign(static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height), 0);
    img.colourMode = 1;  // shown in the 256-colour mode, as a BMP
    // These point into img.pixels, which must not be resized until the read has finished.
    std::vector<png_bytep> rows(static_cast<std::size_t>(img.height));
    for (int y = 0; y < img.height; ++y)
        rows[static_cast<std::size_t>(y)] = img.pixels.data() + static_cast<std::size_t>(y) * img.width;
    Input in{file};
    if (!ReadPixels(in, img, rows.data()))
        return in.ranOut ? Refuse(fields, Refusal::Truncated, kCutShort)
                         : Refuse(fields, Refusal::Layout, "damaged PNG data");

    DecodeResult r;
    r.fields = fields;
    r.image = std::move(img);
    return r;
}

// Enlarge is held to 1 to 8, so 0 acts as 1 and 12 as 8. With aspect, 200 rows at 5 become 1000,
// then (6000 + 2) / 5 = 1200.
PngSize EnlargedSize(int w, int h, const PngEnlarging& e) {
    const auto n = static_cast<std::uint32_t>(std::clamp(e.enlarge, 1, 8));
    PngSize size{static_cast<std::uint32_t>(w) * n, static_cast<std::uint32_t>(h) * n};
    // 4:3 from a picture of 320 x 200 (pixels 5 : 6), rounded to whole rows.
    if (e.aspect) size.height = (size.height * 6 + 2) / 5;
    return size;
}

namespace {

void WriteToMemory(png_structp png, png_bytep data, png_size_t n) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}
// A null flush callback would make a stdio build of libpng treat the output vector as a FILE.
void FlushNothing(png_structp) {}

// libpng's part of the write, into `out`; the buffers are the caller's, so an error's
// jump leaves nothing behind.
bool WritePng(const ImageStore& s, const PngEnlarging& e, std::vector<std::uint8_t>& out,
              std::vector<std::uint8_t>& line) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, WriteToMemory, FlushNothing);
    const int h = WrittenHeight(s);
    const PngSize size = EnlargedSize(WrittenWidth(s), h, e);
    // Must be the same clamp as in EnlargedSize, or ox / n would run past the source row or stop
    // short of its end.
    const auto n = static_cast<std::uint32_t>(std::clamp(e.enlarge, 1, 8));
    png_set_IHDR(png, info, size.width, size.height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::array<png_color, 256> colours{};
    for (std::size_t i = 0; i < 256; ++i)
        colours[i] = {s.paletteBytes[i].red, s.paletteBytes[i].green, s.paletteBytes[i].blue};
    png_set_PLTE(png, info, colours.data(), 256);
    png_set_compression_level(png, png::kCompressionLevel);
    // Palette indexes are not magnitudes: row filters only cost time on them.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(png, info);
    for (std::uint32_t oy = 0; oy < size.height; ++oy) {
        // Maps each output row back to its source row, in 64 bits so the product cannot overflow.
        // With 5 rows stretched to 6, the output takes rows 0, 0, 1, 2, 3, 4.
        const auto y =
            static_cast<std::size_t>(std::uint64_t{oy} * static_cast<std::uint64_t>(h) / size.height);
        const auto& row = s.pixelRows[y];
        for (std::uint32_t ox = 0; ox < size.width; ++ox) line[ox] = row[ox / n];
        png_write_row(png, line.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

std::vector<std::uint8_t> BuildPngFile(const ImageStore& s, const PngEnlarging& e) {
    std::vector<std::uint8_t> out;
    std::vector<std::uint8_t> line(EnlargedSize(WrittenWidth(s), WrittenHeight(s), e).width + 1);
    out.reserve(4096);
    // An error can leave part of a file in `out`; it is dropped, so an empty result means failure.
    if (!WritePng(s, e, out, line)) out.clear();
    return out;
}

std::vector<std::uint8_t> BuildPngFile(const ImageStore& s) { return BuildPngFile(s, {}); }

}  // namespace zv
