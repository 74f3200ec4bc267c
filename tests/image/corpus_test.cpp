// SPDX-License-Identifier: MIT
// The conformance corpus: BMP, TGA and PCX files written by other programs, with the
// pictures they should show. Every accepted file must give its reference picture
// (each pixel's palette colour equal to the reference at 6-bit precision), and
// every other file must be refused without harm, with the reason the user is given.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "image/codecs/bmp_format.h"
#include "image/codecs/pcx_format.h"
#include "image/codecs/tga_format.h"
#include "png_reference.h"

namespace zv {
namespace {

// Runs a fixed table of picture files through the BMP, PCX and TGA decoders and checks each result
// against its row. A row gives a path, whether the file must decode or be refused, and either a
// PNG to compare with or the exact refusal text. One parameterised test takes a row at a time: it
// reads the bytes, picks the decoder by file extension, then checks either the refusal or the
// picture, pixel by pixel. A second test walks the same folder the other way, from disk to table.
// Both skip when the folder is absent, and the cases share nothing but constant data.
enum class Outcome {
    Accept,  // decodes; compared with the reference when one is named
    // The decoder must turn the file down with the row's exact reason and hand back no image.
    Refuse,
};

// An aggregate filled by position, so the order of the fields matters to the rows and to Refused.
// An accepted row may stop after its outcome, reference or tolerance, and the defaults fill the
// rest.
struct CorpusFile {
    const char* path;  // below the corpus folder
    Outcome outcome;
    // Null means there is no picture to compare with: the file need only be accepted and give
    // width times height pixels, as for badrle.bmp.
    const char* reference = nullptr;  // below the corpus folder
    // 15- and 16-bit colour maps hold 5 bits a component; references widen them by
    // either of two conventions, which differ by one at 6 bits.
    int tolerance = 0;
    // Of a refused file: what the user reads after "Unsupported File Format: ".
    const char* reason = nullptr;
};

// A file the readers refuse, and why.
constexpr CorpusFile Refused(const char* path, const char* reason) {
    // Sets the reason without making each row spell out the unused reference and tolerance. A
    // refused row built without it would leave the reason null, and the test compares that field
    // for refused files.
    return {path, Outcome::Refuse, nullptr, 0, reason};
}

// Each image file in the folder needs a row here, or NamesEveryImageFile fails. A path may appear
// only once, because the test names are made from the paths and GoogleTest does not accept
// duplicates. Several files may share a reference: pal8.png serves plain, RLE, top-down and OS/2
// variants, which must all give the same picture.
const CorpusFile kCorpus[] = {
    // bmpsuite, good files.
    {"bmpsuite/g/pal1.bmp", Outcome::Accept, "bmpsuite/ref/pal1.png"},
    {"bmpsuite/g/pal4.bmp", Outcome::Accept, "bmpsuite/ref/pal4.png"},
    {"bmpsuite/g/pal8-0.bmp", Outcome::Accept, "bmpsuite/ref/pal8.png"},
    {"bmpsuite/g/pal8.bmp", Outcome::Accept, "bmpsuite/ref/pal8.png"},
    {"bmpsuite/g/pal8gs.bmp", Outcome::Accept, "bmpsuite/ref/pal8gs.png"},
    {"bmpsuite/g/pal8nonsquare.bmp", Outcome::Accept, "bmpsuite/ref/pal8nonsquare-e.png"},
    {"bmpsuite/g/pal8os2.bmp", Outcome::Accept, "bmpsuite/ref/pal8.png"},
    {"bmpsuite/g/pal8rle.bmp", Outcome::Accept, "bmpsuite/ref/pal8.png"},
    {"bmpsuite/g/pal8topdown.bmp", Outcome::Accept, "bmpsuite/ref/pal8.png"},
    {"bmpsuite/g/pal8v4.bmp", Outcome::Accept, "bmpsuite/ref/pal8.png"},
    {"bmpsuite/g/pal8v5.bmp", Outcome::Accept, "bmpsuite/ref/pal8.png"},
    {"bmpsuite/g/pal8w124.bmp", Outcome::Accept, "bmpsuite/ref/pal8w124.png"},
    {"bmpsuite/g/pal8w125.bmp", Outcome::Accept, "bmpsuite/ref/pal8w125.png"},
    {"bmpsuite/g/pal8w126.bmp", Outcome::Accept, "bmpsuite/ref/pal8w126.png"},
    Refused("bmpsuite/g/rgb24.bmp", "24-bit BMP"),
    Refused("bmpsuite/g/rgb32.bmp", "32-bit BMP"),
    // bmpsuite, questionable files: all decode cleanly but the one whose palette has
    // more entries than 8-bit pixels can index.
    {"bmpsuite/q/pal8offs.bmp", Outcome::Accept, "bmpsuite/ref/pal8.png"},
    {"bmpsuite/q/pal8os2-hs.bmp", Outcome::Accept, "bmpsuite/ref/pal8.png"},
    {"bmpsuite/q/pal8os2-sz.bmp", Outcome::Accept, "bmpsuite/ref/pal8.png"},
    {"bmpsuite/q/pal8os2sp.bmp", Outcome::Accept, "bmpsuite/ref/pal8.png"},
    {"bmpsuite/q/pal8os2v2-16.bmp", Outcome::Accept, "bmpsuite/ref/pal8.png"},
    {"bmpsuite/q/pal8os2v2-40sz.bmp", Outcome::Accept, "bmpsuite/ref/pal8.png"},
    {"bmpsuite/q/pal8os2v2-sz.bmp", Outcome::Accept, "bmpsuite/ref/pal8.png"},
    {"bmpsuite/q/pal8os2v2.bmp", Outcome::Accept, "bmpsuite/ref/pal8.png"},
    Refused("bmpsuite/q/pal8oversizepal.bmp", "more than 256 colours"),
    // Undrawn RLE pixels are entry 0, as in the "-0" references.
    {"bmpsuite/q/pal8rlecut.bmp", Outcome::Accept, "bmpsuite/ref/pal8rlecut-0.png"},
    {"bmpsuite/q/pal8rletrns.bmp", Outcome::Accept, "bmpsuite/ref/pal8rletrns-0.png"},
    // bmpsuite, bad files: refused, or (those whose pixels are whole and whose streams
    // end properly) decoded within bounds. Sizes and densities that the decoder does not
    // use, a planes count other than 1 and an unknown header size of 66 bytes (whose
    // first fields are those of every longer header) leave a sound picture.
    Refused("bmpsuite/b/badbitcount.bmp", "30000-bit BMP"),
    {"bmpsuite/b/badbitssize.bmp", Outcome::Accept, "bmpsuite/ref/pal1.png"},
    {"bmpsuite/b/baddens1.bmp", Outcome::Accept, "bmpsuite/ref/pal1.png"},
    {"bmpsuite/b/baddens2.bmp", Outcome::Accept, "bmpsuite/ref/pal1.png"},
    {"bmpsuite/b/badfilesize.bmp", Outcome::Accept, "bmpsuite/ref/pal1.png"},
    {"bmpsuite/b/badheadersize.bmp", Outcome::Accept, "bmpsuite/ref/pal1.png"},
    Refused("bmpsuite/b/badpalettesize.bmp", "more than 256 colours"),
    {"bmpsuite/b/badplanes.bmp", Outcome::Accept, "bmpsuite/ref/pal1.png"},
    {"bmpsuite/b/badrle.bmp", Outcome::Accept},
    // Runs aimed past the picture's edges are clipped.
    {"bmpsuite/b/badrle4.bmp", Outcome::Accept},
    {"bmpsuite/b/badrle4bis.bmp", Outcome::Accept},
    {"bmpsuite/b/badrle4ter.bmp", Outcome::Accept},
    {"bmpsuite/b/badrlebis.bmp", Outcome::Accept},
    {"bmpsuite/b/badrleter.bmp", Outcome::Accept},
    Refused("bmpsuite/b/badwidth.bmp", "damaged header"),  // a negative width
    {"bmpsuite/b/pal8badindex.bmp", Outcome::Accept},
    Refused("bmpsuite/b/reallybig.bmp", "24-bit BMP"),
    Refused("bmpsuite/b/rgb16-880.bmp", "16-bit BMP"),
    Refused("bmpsuite/b/rletopdown.bmp", "damaged header"),
    Refused("bmpsuite/b/shortfile.bmp", "file is cut short"),
    // Other programs' test files.
    Refused("bmp-extra/image-rs/bad/Bad_clrsUsed.bmp", "more than 256 colours"),
    Refused("bmp-extra/image-rs/bad/Bad_height.bmp", "larger than 320 x 200"),
    Refused("bmp-extra/image-rs/bad/Bad_unusual_extend_buffer_usage.bmp", "larger than 320 x 200"),
    Refused("bmp-extra/image-rs/bad/Bad_width.bmp", "larger than 320 x 200"),
    Refused("bmp-extra/image-rs/images/Core_8_Bit.bmp", "435 x 353 is larger than 320 x 200"),
    {"bmp-extra/image-rs/images/Info_8_Bit.bmp", Outcome::Accept,
     "bmp-extra/image-rs/ref/Info_8_Bit.bmp.png"},
    {"bmp-extra/image-rs/images/Info_8_Bit_Top_Down.bmp", Outcome::Accept,
     "bmp-extra/image-rs/ref/Info_8_Bit_Top_Down.bmp.png"},
    {"bmp-extra/image-rs/images/imagemagick_invalid_run_length_issue_2321.bmp", Outcome::Accept},
    {"bmp-extra/image-rs/images/rle_overflow.bmp", Outcome::Accept},

    // Written here by Debian's netpbm, ImageMagick 6 and Pillow (tools/make_tool_files.sh).
    {"tools-made/imagemagick/many-8bit.pcx", Outcome::Accept, "tools-made/ref/many.png"},  // odd bytes a line
    Refused("tools-made/imagemagick/mono-24bit.pcx", "24-bit PCX"),
    {"tools-made/imagemagick/mono-1bit.bmp", Outcome::Accept, "tools-made/ref/imagemagick-mono-1bit.png"},
    {"tools-made/imagemagick/sixteen-4bit.bmp", Outcome::Accept, "tools-made/ref/sixteen.png"},
    {"tools-made/imagemagick/two-1bit.bmp", Outcome::Accept, "tools-made/ref/two.png"},
    {"tools-made/netpbm/many-8bit.pcx", Outcome::Accept, "tools-made/ref/many.png"},
    {"tools-made/netpbm/sixteen-4bit.bmp", Outcome::Accept, "tools-made/ref/sixteen.png"},
    {"tools-made/netpbm/sixteen-4bit.pcx", Outcome::Accept, "tools-made/ref/sixteen.png"},
    {"tools-made/netpbm/sixteen-4planes.pcx", Outcome::Accept, "tools-made/ref/sixteen.png"},
    // Its two colours are in the header's palette, which netpbm and GIMP read and
    // Pillow and ImageMagick take for black and white.
    {"tools-made/netpbm/two-1bit.pcx", Outcome::Accept, "tools-made/ref/two.png"},
    {"tools-made/netpbm/two-1bit.bmp", Outcome::Accept, "tools-made/ref/two.png"},
    {"tools-made/pillow/many-8bit.pcx", Outcome::Accept, "tools-made/ref/many.png"},
    {"tools-made/pillow/mono-1bit.pcx", Outcome::Accept, "tools-made/ref/pillow-mono-1bit.png"},

    // TGA: fuzzer-found damaged files.
    Refused("tga/image-rs/regression/bad-color-map.tga", "24-bit TGA"),
    Refused("tga/image-rs/regression/flip-zero-height.tga", "0-bit TGA"),
    Refused("tga/image-rs/regression/flip-zero-height2.tga", "0-bit TGA"),
    Refused("tga/image-rs/regression/orientation-zero-width.tga", "0 x 2 has no pixels"),
    Refused("tga/image-rs/regression/overfull-image.tga", "32-bit TGA"),
    Refused("tga/image-rs/regression/sixteen-bit-gray-colormap.tga", "16-bit TGA"),
    Refused("tga/image-rs/regression/sixteen-bit-gray-colormap2.tga", "32-bit TGA"),
    Refused("tga/image-rs/regression/slice-copy-length.tga", "32-bit TGA"),
    // TGA test suites.
    Refused("tga/image-rs/testsuite/b5-attrib.tga", "16-bit TGA"),
    {"tga/image-rs/testsuite/b5-cmap.tga", Outcome::Accept, "tga/image-rs/testsuite-ref/b5-cmap.tga.png", 1},
    Refused("tga/image-rs/testsuite/b5-noattrib.tga", "16-bit TGA"),
    Refused("tga/image-rs/testsuite/b5-unused-cmap.tga", "16-bit TGA"),
    Refused("tga/image-rs/testsuite/bottom_left.tga", "32-bit TGA"),
    Refused("tga/image-rs/testsuite/bottom_right.tga", "32-bit TGA"),
    {"tga/image-rs/testsuite/cbw8.tga", Outcome::Accept, "tga/image-rs/testsuite-ref/cbw8.tga.png"},
    {"tga/image-rs/testsuite/ccm8.tga", Outcome::Accept, "tga/image-rs/testsuite-ref/utc24.tga.png", 2},
    {"tga/image-rs/testsuite/cmap_offset.tga", Outcome::Accept,
     "tga/image-rs/testsuite-ref/cmap_offset.tga.png"},
    Refused("tga/image-rs/testsuite/ctc24.tga", "24-bit TGA"),
    Refused("tga/image-rs/testsuite/top_left.tga", "32-bit TGA"),
    Refused("tga/image-rs/testsuite/top_right.tga", "32-bit TGA"),
    {"tga/image-rs/testsuite/ubw8.tga", Outcome::Accept, "tga/image-rs/testsuite-ref/ubw8.tga.png"},
    {"tga/image-rs/testsuite/ucm8.tga", Outcome::Accept, "tga/image-rs/testsuite-ref/utc24.tga.png", 2},
    Refused("tga/image-rs/testsuite/utc16.tga", "16-bit TGA"),
    Refused("tga/image-rs/testsuite/utc24.tga", "24-bit TGA"),
    Refused("tga/image-rs/testsuite/utc32.tga", "32-bit TGA"),
    {"tga/pillow/common/1x1_l_bl_raw.tga", Outcome::Accept, "tga/pillow/common/1x1_l.png"},
    {"tga/pillow/common/1x1_l_bl_rle.tga", Outcome::Accept, "tga/pillow/common/1x1_l.png"},
    {"tga/pillow/common/1x1_l_tl_raw.tga", Outcome::Accept, "tga/pillow/common/1x1_l.png"},
    {"tga/pillow/common/1x1_l_tl_rle.tga", Outcome::Accept, "tga/pillow/common/1x1_l.png"},
    {"tga/pillow/common/200x32_l_bl_raw.tga", Outcome::Accept, "tga/pillow/common/200x32_l.png"},
    {"tga/pillow/common/200x32_l_bl_rle.tga", Outcome::Accept, "tga/pillow/common/200x32_l.png"},
    {"tga/pillow/common/200x32_l_tl_raw.tga", Outcome::Accept, "tga/pillow/common/200x32_l.png"},
    {"tga/pillow/common/200x32_l_tl_rle.tga", Outcome::Accept, "tga/pillow/common/200x32_l.png"},
    Refused("tga/pillow/common/200x32_la_bl_raw.tga", "16-bit TGA"),
    Refused("tga/pillow/common/200x32_la_bl_rle.tga", "16-bit TGA"),
    Refused("tga/pillow/common/200x32_la_tl_raw.tga", "16-bit TGA"),
    Refused("tga/pillow/common/200x32_la_tl_rle.tga", "16-bit TGA"),
    {"tga/pillow/common/200x32_p_bl_raw.tga", Outcome::Accept, "tga/pillow/common/200x32_p.png"},
    {"tga/pillow/common/200x32_p_bl_rle.tga", Outcome::Accept, "tga/pillow/common/200x32_p.png"},
    {"tga/pillow/common/200x32_p_tl_raw.tga", Outcome::Accept, "tga/pillow/common/200x32_p.png"},
    {"tga/pillow/common/200x32_p_tl_rle.tga", Outcome::Accept, "tga/pillow/common/200x32_p.png"},
    Refused("tga/pillow/common/200x32_rgb_bl_raw.tga", "24-bit TGA"),
    Refused("tga/pillow/common/200x32_rgb_bl_rle.tga", "24-bit TGA"),
    Refused("tga/pillow/common/200x32_rgb_tl_raw.tga", "24-bit TGA"),
    Refused("tga/pillow/common/200x32_rgb_tl_rle.tga", "24-bit TGA"),
    Refused("tga/pillow/common/200x32_rgba_bl_raw.tga", "32-bit TGA"),
    Refused("tga/pillow/common/200x32_rgba_bl_rle.tga", "32-bit TGA"),
    Refused("tga/pillow/common/200x32_rgba_tl_raw.tga", "32-bit TGA"),
    Refused("tga/pillow/common/200x32_rgba_tl_rle.tga", "32-bit TGA"),
    {"tga/pillow/misc/200x32_p_bl_raw_origin.tga", Outcome::Accept, "tga/pillow/common/200x32_p.png"},
    {"tga/pillow/misc/cross_scan_line.tga", Outcome::Accept, "tga/pillow/misc/cross_scan_line.png"},
    Refused("tga/pillow/misc/cross_scan_line_truncated.tga", "file is cut short"),
    Refused("tga/pillow/misc/la.tga", "16-bit TGA"),
    {"tga/pillow/misc/p_16.tga", Outcome::Accept, "tga/pillow/misc/p_16.png", 1},
    Refused("tga/pillow/misc/p_8.tga", "file is cut short"),  // a header and nothing else
    Refused("tga/pillow/misc/rgb32rle.tga", "32-bit TGA"),
    Refused("tga/pillow/misc/rgb32rle_bottom_right.tga", "32-bit TGA"),
    Refused("tga/pillow/misc/rgb32rle_top_right.tga", "32-bit TGA"),
    Refused("tga/pillow/misc/rgba16.tga", "16-bit TGA"),
    Refused("tga/pillow/misc/tga_id_field.tga", "24-bit TGA"),
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// CorpusFile. With it, a failing case prints its path instead of a dump of the struct.
void PrintTo(const CorpusFile& c, std::ostream* os) { *os << c.path; }

// Fixed at compile time by the macro. Paths and references in the table are joined to it, and the
// second test strips it off again to get back to the table's form.
const std::filesystem::path kCorpusDir = ZV_CORPUS_DIR;

// A file that cannot be opened gives an empty vector rather than an error, which is why the caller
// checks that the path exists first.
std::vector<std::uint8_t> ReadAll(const std::filesystem::path& p) {
    // Binary mode keeps line-end translation from altering pixel or header bytes on platforms that
    // do it.
    std::ifstream in(p, std::ios::binary);
    // The empty braces make a default iterator, which marks the end of the stream. Stream-buffer
    // iterators hand over raw characters, so bytes that happen to look like white space are kept.
    return {std::istreambuf_iterator<char>(in), {}};
}

class Corpus : public testing::TestWithParam<CorpusFile> {};

// ASSERT checks leave the body at once and guard the steps that follow them; EXPECT checks carry
// on, so that one run reports as much as it can.
TEST_P(Corpus, DecodesToItsReferenceOrIsRefused) {
    const CorpusFile& c = GetParam();
    const auto path = kCorpusDir / c.path;
    // A checkout without the corpus skips its cases, but once the folder exists, a single missing
    // file is a failure at the next line. That also catches a row whose file was renamed or
    // removed.
    if (!std::filesystem::exists(kCorpusDir)) GTEST_SKIP() << "no corpus at " << kCorpusDir;
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    const auto bytes = ReadAll(path);
    const auto ext = path.extension();
    // The extension alone picks the decoder, not the contents. Whatever is neither .bmp nor .pcx
    // goes to DecodeTga, so a row for a fourth format needs its own branch here.
    const DecodeResult r = ext == ".bmp"   ? DecodeBmp(bytes)
                           : ext == ".pcx" ? DecodePcx(bytes)
                                           : DecodeTga(bytes);

    if (c.outcome == Outcome::Refuse) {
        EXPECT_FALSE(r.accepted());
        // The whole text has to match, so Core_8_Bit.bmp lists its size, "435 x 353 is larger than
        // 320 x 200", while Bad_width.bmp expects only "larger than 320 x 200".
        EXPECT_EQ(r.reason, c.reason);
        EXPECT_FALSE(r.image.has_value());
        return;
    }
    // Has to come before the image is dereferenced: a refused file leaves the optional empty.
    ASSERT_TRUE(r.accepted()) << "refusal " << static_cast<int>(r.refusal);
    const DecodedImage& img = *r.image;
    // The loops below index pixels by row and column, so a short buffer must stop the test here.
    // For files without a reference this is the only check on the picture itself. Widening each
    // side before multiplying keeps the product out of int range limits.
    ASSERT_EQ(img.pixels.size(), static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height));
    if (!c.reference) return;

    const auto ref = test::ReadPng((kCorpusDir / c.reference).string());
    ASSERT_TRUE(ref.has_value()) << c.reference;
    // Both sizes must agree before the loops start, since they run over the decoded size while
    // also reading the reference's buffer.
    ASSERT_EQ(img.width, ref->width);
    ASSERT_EQ(img.height, ref->height);
    int wrong = 0;
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            // Compares colours, not palette indices, so a file may order its palette differently
            // from another and still match the same reference. In a picture 200 wide, pixel (3, 2)
            // is index 2 * 200 + 3 = 403.
            const PaletteEntry6 e =
                img.palette[img.pixels[static_cast<std::size_t>(y * img.width + x)]].Vga();
            // The reference has four bytes a pixel, so pixel 403 starts at byte 1612. The fourth,
            // alpha, is not compared.
            const std::uint8_t* want = &ref->rgba[static_cast<std::size_t>(4 * (y * ref->width + x))];
            // Shifting right by two brings the reference's 8 bits down to 6, so 252 to 255 all
            // count as 63. The tolerance applies to each component separately. For example, the
            // 5-bit value 16 widens to 128 by a plain shift or to 132 by repeating its top bits,
            // giving 32 or 33 here, which a tolerance of 1 lets through.
            const bool near = std::abs(e.red() - (want[0] >> 2)) <= c.tolerance &&
                              std::abs(e.green() - (want[1] >> 2)) <= c.tolerance &&
                              std::abs(e.blue() - (want[2] >> 2)) <= c.tolerance;
            // The count goes up for each wrong pixel, but only the first three are described, so a
            // wholly wrong picture does not flood the log. The order of the two conditions
            // matters: a matching pixel never reaches the increment.
            if (!near && ++wrong <= 3) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << "): " << e.red() << "," << e.green() << ","
                              << e.blue() << " (6-bit) for " << int(want[0]) << "," << int(want[1]) << ","
                              << int(want[2]);
            }
        }
    }
    // Reports the full total after the three samples: with 10 wrong pixels, three are described
    // and this line shows 10.
    EXPECT_EQ(wrong, 0);
}

// GoogleTest test names cannot hold slashes, dots or dashes, so each such character becomes an
// underscore: "bmpsuite/g/pal1.bmp" turns into "bmpsuite_g_pal1_bmp". Two paths that differ only
// in such characters would end up with the same name and clash.
std::string CaseName(const testing::TestParamInfo<CorpusFile>& info) {
    std::string name = info.param.path;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

// Makes one test per row, so a failure names its file and a single file can be run with a filter
// on that name.
INSTANTIATE_TEST_SUITE_P(Files, Corpus, testing::ValuesIn(kCorpus), CaseName);

// Every file of the corpus is in the table, so a file added later is not silently
// left unchecked.
TEST(CorpusTable, NamesEveryImageFile) {
    // Without this, the directory iterator would throw on a missing folder.
    if (!std::filesystem::exists(kCorpusDir)) GTEST_SKIP() << "no corpus at " << kCorpusDir;
    // Holds std::string rather than the table's pointers, so that lookups compare text and not
    // addresses.
    std::set<std::string> listed;
    for (const CorpusFile& c : kCorpus) listed.insert(c.path);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kCorpusDir)) {
        const auto ext = entry.path().extension();
        // Passes over folders, the reference PNGs and any notes kept beside the pictures.
        if (ext != ".bmp" && ext != ".tga" && ext != ".pcx") continue;
        // Cuts the path back to the form the rows use, such as "bmpsuite/g/pal1.bmp".
        const auto rel = std::filesystem::relative(entry.path(), kCorpusDir).string();
        // An EXPECT, so one run lists all the files that still need a row.
        EXPECT_TRUE(listed.count(rel)) << rel;
    }
}

}  // namespace
}  // namespace zv
