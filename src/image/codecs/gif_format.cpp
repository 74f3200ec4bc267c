// SPDX-License-Identifier: MIT
#include "image/codecs/gif_format.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "records/image_store.h"

namespace zv {
namespace {

// Decodes a GIF held in memory into rows of 8-bit palette indices, and encodes the store's picture
// as GIF bytes, with giflib doing the parsing and compression. Decoding checks the header bytes
// first, then opens giflib over an Input that a read callback steps through, passes over
// extensions up to the first image, and fills palette and rows. The callback also notes when the
// bytes run out, which decides whether a failure counts as truncated or damaged. Encoding has
// giflib append to a vector through a write callback.
struct Input {
    Bytes file;
    std::size_t at = 0;
    bool ranOut = false;
};

// When fewer bytes are left than asked for, it hands over those and returns the shorter count,
// which giflib takes as a failed read. With 3 bytes left and 13 asked, it copies 3, returns 3 and
// sets ranOut.
int ReadFromMemory(GifFileType* gif, GifByteType* out, int n) {
    auto* in = static_cast<Input*>(gif->UserData);
    const std::size_t left = in->file.size() - in->at;
    const std::size_t count = std::min(left, static_cast<std::size_t>(std::max(n, 0)));
    if (count < static_cast<std::size_t>(n)) in->ranOut = true;
    std::memcpy(out, in->file.data() + in->at, count);
    in->at += count;
    return static_cast<int>(count);
}

struct CloseReader {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};
using Reader = std::unique_ptr<GifFileType, CloseReader>;

DecodeResult Refuse(const HeaderFields& f, Refusal why, std::string reason) {
    return Refused(f, why, std::move(reason));
}

// The smallest depth from 1 to 8 whose entries cover the table: 2 colours give 1, 16 give 4, and 5
// would give 3.
int TableBits(int count) {
    int bits = 1;
    while ((1 << bits) < count && bits < 8) ++bits;
    return bits;
}

// Skips an extension block and its sub-blocks.
bool SkipExtension(GifFileType* gif) {
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return false;
    // giflib sets block to null after the last sub-block. The chain must be read to that point, or
    // the next record type would be taken from inside it.
    while (block != nullptr)
        if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return false;
    return true;
}

// The rows of an interlaced picture come in four passes: every 8th row from 0, every
// 8th from 4, every 4th from 2, every 2nd from 1.
bool ReadRows(GifFileType* gif, DecodedImage& img, bool interlaced) {
    const auto w = static_cast<std::size_t>(img.width);
    auto line = [&](int y) {
        return DGifGetLine(gif, img.pixels.data() + static_cast<std::size_t>(y) * w, img.width) != GIF_ERROR;
    };
    if (!interlaced) {
        for (int y = 0; y < img.height; ++y)
            if (!line(y)) return false;
        return true;
    }
    // giflib hands the rows over in file order, so the passes only choose where each one lands: at
    // height 10 that is 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9.
    constexpr int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = kStart[pass]; y < img.height; y += kStep[pass])
            if (!line(y)) return false;
    return true;
}

}  // namespace

bool IsGifSignature(Bytes file) {
    return file.size() >= 6 &&
           (std::memcmp(file.data(), "GIF87a", 6) == 0 || std::memcmp(file.data(), "GIF89a", 6) == 0);
}

HeaderFields GifHeaderFields(Bytes header) {
    HeaderFields f;
    f.width = ReadU16(header, gif::kWidth).value_or(0);
    f.height = ReadU16(header, gif::kHeight).value_or(0);
    const std::uint8_t packed = ReadU8(header, gif::kPacked).value_or(0);
    // The low three bits hold the depth less one: 0x91 gives 2 bits, 0xF7 gives 8. A missing byte
    // counts as 0, hence 8.
    f.bitsPerPixel = (packed & 0x80) != 0 ? (packed & 7) + 1 : 8;
    return f;
}

DecodeResult DecodeGif(Bytes file) {
    HeaderFields fields = GifHeaderFields(file);
    if (file.size() < 6) return Refuse(fields, Refusal::Truncated, kCutShort);
    if (!IsGifSignature(file)) return Refuse(fields, Refusal::Layout, "not a GIF file");
    if (file.size() < gif::kHeaderCells) return Refuse(fields, Refusal::Truncated, kCutShort);

    // Declared before the reader so that it outlives it: giflib keeps this pointer as its
    // UserData.
    Input in{file};
    int error = 0;
    const Reader gif(DGifOpen(&in, ReadFromMemory, &error));
    if (!gif)
        return in.ranOut ? Refuse(fields, Refusal::Truncated, kCutShort)
                         : Refuse(fields, Refusal::Layout, kDamagedHeader);
    auto failed = [&]() {
        return in.ranOut ? Refuse(fields, Refusal::Truncated, kCutShort)
                         : Refuse(fields, Refusal::Layout, "damaged GIF data");
    };
    for (;;) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &record) == GIF_ERROR) return failed();
        if (record == TERMINATE_RECORD_TYPE) return Refuse(fields, Refusal::Empty, "GIF without a picture");
        if (record == EXTENSION_RECORD_TYPE) {
            if (!SkipExtension(gif.get())) return failed();
            continue;
        }
        if (record != IMAGE_DESC_RECORD_TYPE) return failed();
        if (DGifGetImageDesc(gif.get()) == GIF_ERROR) return failed();
        break;
    }

    const GifImageDesc& desc = gif->Image;
    const ColorMapObject* table = desc.ColorMap != nullptr ? desc.ColorMap : gif->SColorMap;
    // From here on the picture's own size and depth replace the logical screen's, in later
    // refusals as well.
    fields.width = desc.Width;
    fields.height = desc.Height;
    fields.bitsPerPixel = table != nullptr ? TableBits(table->ColorCount) : 8;
    // Tables of fewer entries index into the 8-bit store losing nothing.
    HeaderFields eight = fields;
    eight.bitsPerPixel = 8;
    if (auto refused = SupportRuleRefusal(eight, "GIF")) {
        // The rule was asked about depth 8, but the refusal reports the table's real depth.
        refused->fields = fields;
        return *refused;
    }
    if (table == nullptr) return Refuse(fields, Refusal::Layout, "GIF without a colour table");

    DecodedImage img;
    img.width = desc.Width;
    img.height = desc.Height;
    img.pixels.assign(static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height), 0);
    img.colourMode = 1;  // shown in the 256-colour mode, as a BMP
    for (int i = 0; i < table->ColorCount && i < 256; ++i) {
        const GifColorType& c = table->Colors[i];
        img.palette[static_cast<std::size_t>(i)] = PaletteEntry::FromBytes(c.Blue, c.Green, c.Red);
    }
    if (!ReadRows(gif.get(), img, desc.Interlace)) return failed();

    DecodeResult r;
    r.fields = fields;
    r.image = std::move(img);
    return r;
}

namespace {

int WriteToMemory(GifFileType* gif, const GifByteType* data, int n) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
    out->insert(out->end(), data, data + n);
    return n;
}

struct FreeMap {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

}  // namespace

std::vector<std::uint8_t> BuildGifFile(const ImageStore& s) {
    const int w = WrittenWidth(s), h = WrittenHeight(s);
    std::vector<std::uint8_t> out;
    std::array<GifColorType, 256> colours{};
    for (std::size_t i = 0; i < 256; ++i)
        colours[i] = {s.paletteBytes[i].red, s.paletteBytes[i].green, s.paletteBytes[i].blue};
    const std::unique_ptr<ColorMapObject, FreeMap> map(GifMakeMapObject(256, colours.data()));
    int error = 0;
    GifFileType* gif = EGifOpen(&out, WriteToMemory, &error);
    if (gif == nullptr || map == nullptr) return {};
    // Must come before the screen descriptor, because that call writes the version stamp.
    EGifSetGifVersion(gif, true);
    bool ok = EGifPutScreenDesc(gif, w, h, 8, 0, map.get()) != GIF_ERROR &&
              EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) != GIF_ERROR;
    std::vector<GifPixelType> line(static_cast<std::size_t>(w));
    for (int y = 0; y < h && ok; ++y) {
        const auto& row = s.pixelRows[static_cast<std::size_t>(y)];
        // EGifPutLine takes a non-const pointer, so the store's const row goes through a scratch
        // line.
        std::copy_n(row.begin(), w, line.begin());
        ok = EGifPutLine(gif, line.data(), w) != GIF_ERROR;
    }
    // The close stands first in the test so that it runs even after a failed write: it releases
    // gif and, on success, ends the file. An empty vector tells the caller that writing failed.
    if (EGifCloseFile(gif, &error) == GIF_ERROR || !ok) return {};
    return out;
}

}  // namespace zv
