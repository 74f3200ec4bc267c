// The conformance corpus: BMP and TGA files written by other programs, with the
// pictures they should show. Every accepted file must give its reference picture
// (each pixel's palette colour equal to the reference at 6-bit precision), and
// every other file must be refused without harm.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "image/codecs/bmp_format.h"
#include "image/codecs/tga_format.h"
#include "png_reference.h"

namespace zv {
namespace {

enum class Outcome {
    Accept,  // decodes; compared with the reference when one is named
    Refuse,
};

struct CorpusFile {
    const char* path;  // below the corpus folder
    Outcome outcome;
    const char* reference = nullptr;  // below the corpus folder
    // 15- and 16-bit colour maps hold 5 bits a component; references widen them by
    // either of two conventions, which differ by one at 6 bits.
    int tolerance = 0;
};

const CorpusFile kCorpus[] = {
    // bmpsuite, good files.
    {"bmpsuite/g/pal1.bmp", Outcome::Refuse},
    {"bmpsuite/g/pal4.bmp", Outcome::Refuse},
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
    {"bmpsuite/g/rgb24.bmp", Outcome::Refuse},
    {"bmpsuite/g/rgb32.bmp", Outcome::Refuse},
    // bmpsuite, questionable files: all decode cleanly.
    {"bmpsuite/q/pal8offs.bmp", Outcome::Accept, "bmpsuite/ref/pal8.png"},
    {"bmpsuite/q/pal8os2-hs.bmp", Outcome::Accept, "bmpsuite/ref/pal8.png"},
    {"bmpsuite/q/pal8os2-sz.bmp", Outcome::Accept, "bmpsuite/ref/pal8.png"},
    {"bmpsuite/q/pal8os2sp.bmp", Outcome::Accept, "bmpsuite/ref/pal8.png"},
    {"bmpsuite/q/pal8os2v2-16.bmp", Outcome::Accept, "bmpsuite/ref/pal8.png"},
    {"bmpsuite/q/pal8os2v2-40sz.bmp", Outcome::Accept, "bmpsuite/ref/pal8.png"},
    {"bmpsuite/q/pal8os2v2-sz.bmp", Outcome::Accept, "bmpsuite/ref/pal8.png"},
    {"bmpsuite/q/pal8os2v2.bmp", Outcome::Accept, "bmpsuite/ref/pal8.png"},
    {"bmpsuite/q/pal8oversizepal.bmp", Outcome::Accept, "bmpsuite/ref/pal8.png"},
    // Undrawn RLE pixels are entry 0, as in the "-0" references.
    {"bmpsuite/q/pal8rlecut.bmp", Outcome::Accept, "bmpsuite/ref/pal8rlecut-0.png"},
    {"bmpsuite/q/pal8rletrns.bmp", Outcome::Accept, "bmpsuite/ref/pal8rletrns-0.png"},
    // bmpsuite, bad files: refused, or (8-bit ones) decoded within bounds.
    {"bmpsuite/b/badbitcount.bmp", Outcome::Refuse},
    {"bmpsuite/b/badbitssize.bmp", Outcome::Refuse},
    {"bmpsuite/b/baddens1.bmp", Outcome::Refuse},
    {"bmpsuite/b/baddens2.bmp", Outcome::Refuse},
    {"bmpsuite/b/badfilesize.bmp", Outcome::Refuse},
    {"bmpsuite/b/badheadersize.bmp", Outcome::Refuse},
    {"bmpsuite/b/badpalettesize.bmp", Outcome::Accept},
    {"bmpsuite/b/badplanes.bmp", Outcome::Refuse},
    {"bmpsuite/b/badrle.bmp", Outcome::Accept},
    {"bmpsuite/b/badrle4.bmp", Outcome::Refuse},
    {"bmpsuite/b/badrle4bis.bmp", Outcome::Refuse},
    {"bmpsuite/b/badrle4ter.bmp", Outcome::Refuse},
    {"bmpsuite/b/badrlebis.bmp", Outcome::Accept},
    {"bmpsuite/b/badrleter.bmp", Outcome::Accept},
    {"bmpsuite/b/badwidth.bmp", Outcome::Refuse},
    {"bmpsuite/b/pal8badindex.bmp", Outcome::Accept},
    {"bmpsuite/b/reallybig.bmp", Outcome::Refuse},
    {"bmpsuite/b/rgb16-880.bmp", Outcome::Refuse},
    {"bmpsuite/b/rletopdown.bmp", Outcome::Refuse},
    {"bmpsuite/b/shortfile.bmp", Outcome::Refuse},
    // Other programs' test files.
    {"bmp-extra/image-rs/bad/Bad_clrsUsed.bmp", Outcome::Accept},
    {"bmp-extra/image-rs/bad/Bad_height.bmp", Outcome::Refuse},
    {"bmp-extra/image-rs/bad/Bad_unusual_extend_buffer_usage.bmp", Outcome::Refuse},
    {"bmp-extra/image-rs/bad/Bad_width.bmp", Outcome::Refuse},
    {"bmp-extra/image-rs/images/Core_8_Bit.bmp", Outcome::Refuse},  // 435 x 353
    {"bmp-extra/image-rs/images/Info_8_Bit.bmp", Outcome::Accept, "bmp-extra/image-rs/ref/Info_8_Bit.bmp.png"},
    {"bmp-extra/image-rs/images/Info_8_Bit_Top_Down.bmp", Outcome::Accept,
     "bmp-extra/image-rs/ref/Info_8_Bit_Top_Down.bmp.png"},
    {"bmp-extra/image-rs/images/imagemagick_invalid_run_length_issue_2321.bmp", Outcome::Accept},
    {"bmp-extra/image-rs/images/rle_overflow.bmp", Outcome::Accept},

    // TGA: fuzzer-found damaged files.
    {"tga/image-rs/regression/bad-color-map.tga", Outcome::Refuse},
    {"tga/image-rs/regression/flip-zero-height.tga", Outcome::Refuse},
    {"tga/image-rs/regression/flip-zero-height2.tga", Outcome::Refuse},
    {"tga/image-rs/regression/orientation-zero-width.tga", Outcome::Refuse},
    {"tga/image-rs/regression/overfull-image.tga", Outcome::Refuse},
    {"tga/image-rs/regression/sixteen-bit-gray-colormap.tga", Outcome::Refuse},
    {"tga/image-rs/regression/sixteen-bit-gray-colormap2.tga", Outcome::Refuse},
    {"tga/image-rs/regression/slice-copy-length.tga", Outcome::Refuse},
    // TGA test suites.
    {"tga/image-rs/testsuite/b5-attrib.tga", Outcome::Refuse},
    {"tga/image-rs/testsuite/b5-cmap.tga", Outcome::Accept, "tga/image-rs/testsuite-ref/b5-cmap.tga.png", 1},
    {"tga/image-rs/testsuite/b5-noattrib.tga", Outcome::Refuse},
    {"tga/image-rs/testsuite/b5-unused-cmap.tga", Outcome::Refuse},
    {"tga/image-rs/testsuite/bottom_left.tga", Outcome::Refuse},
    {"tga/image-rs/testsuite/bottom_right.tga", Outcome::Refuse},
    {"tga/image-rs/testsuite/cbw8.tga", Outcome::Accept, "tga/image-rs/testsuite-ref/cbw8.tga.png"},
    {"tga/image-rs/testsuite/ccm8.tga", Outcome::Accept, "tga/image-rs/testsuite-ref/utc24.tga.png", 2},
    {"tga/image-rs/testsuite/cmap_offset.tga", Outcome::Accept, "tga/image-rs/testsuite-ref/cmap_offset.tga.png"},
    {"tga/image-rs/testsuite/ctc24.tga", Outcome::Refuse},
    {"tga/image-rs/testsuite/top_left.tga", Outcome::Refuse},
    {"tga/image-rs/testsuite/top_right.tga", Outcome::Refuse},
    {"tga/image-rs/testsuite/ubw8.tga", Outcome::Accept, "tga/image-rs/testsuite-ref/ubw8.tga.png"},
    {"tga/image-rs/testsuite/ucm8.tga", Outcome::Accept, "tga/image-rs/testsuite-ref/utc24.tga.png", 2},
    {"tga/image-rs/testsuite/utc16.tga", Outcome::Refuse},
    {"tga/image-rs/testsuite/utc24.tga", Outcome::Refuse},
    {"tga/image-rs/testsuite/utc32.tga", Outcome::Refuse},
    {"tga/pillow/common/1x1_l_bl_raw.tga", Outcome::Accept, "tga/pillow/common/1x1_l.png"},
    {"tga/pillow/common/1x1_l_bl_rle.tga", Outcome::Accept, "tga/pillow/common/1x1_l.png"},
    {"tga/pillow/common/1x1_l_tl_raw.tga", Outcome::Accept, "tga/pillow/common/1x1_l.png"},
    {"tga/pillow/common/1x1_l_tl_rle.tga", Outcome::Accept, "tga/pillow/common/1x1_l.png"},
    {"tga/pillow/common/200x32_l_bl_raw.tga", Outcome::Accept, "tga/pillow/common/200x32_l.png"},
    {"tga/pillow/common/200x32_l_bl_rle.tga", Outcome::Accept, "tga/pillow/common/200x32_l.png"},
    {"tga/pillow/common/200x32_l_tl_raw.tga", Outcome::Accept, "tga/pillow/common/200x32_l.png"},
    {"tga/pillow/common/200x32_l_tl_rle.tga", Outcome::Accept, "tga/pillow/common/200x32_l.png"},
    {"tga/pillow/common/200x32_la_bl_raw.tga", Outcome::Refuse},
    {"tga/pillow/common/200x32_la_bl_rle.tga", Outcome::Refuse},
    {"tga/pillow/common/200x32_la_tl_raw.tga", Outcome::Refuse},
    {"tga/pillow/common/200x32_la_tl_rle.tga", Outcome::Refuse},
    {"tga/pillow/common/200x32_p_bl_raw.tga", Outcome::Accept, "tga/pillow/common/200x32_p.png"},
    {"tga/pillow/common/200x32_p_bl_rle.tga", Outcome::Accept, "tga/pillow/common/200x32_p.png"},
    {"tga/pillow/common/200x32_p_tl_raw.tga", Outcome::Accept, "tga/pillow/common/200x32_p.png"},
    {"tga/pillow/common/200x32_p_tl_rle.tga", Outcome::Accept, "tga/pillow/common/200x32_p.png"},
    {"tga/pillow/common/200x32_rgb_bl_raw.tga", Outcome::Refuse},
    {"tga/pillow/common/200x32_rgb_bl_rle.tga", Outcome::Refuse},
    {"tga/pillow/common/200x32_rgb_tl_raw.tga", Outcome::Refuse},
    {"tga/pillow/common/200x32_rgb_tl_rle.tga", Outcome::Refuse},
    {"tga/pillow/common/200x32_rgba_bl_raw.tga", Outcome::Refuse},
    {"tga/pillow/common/200x32_rgba_bl_rle.tga", Outcome::Refuse},
    {"tga/pillow/common/200x32_rgba_tl_raw.tga", Outcome::Refuse},
    {"tga/pillow/common/200x32_rgba_tl_rle.tga", Outcome::Refuse},
    {"tga/pillow/misc/200x32_p_bl_raw_origin.tga", Outcome::Accept, "tga/pillow/common/200x32_p.png"},
    {"tga/pillow/misc/cross_scan_line.tga", Outcome::Accept, "tga/pillow/misc/cross_scan_line.png"},
    {"tga/pillow/misc/cross_scan_line_truncated.tga", Outcome::Accept},
    {"tga/pillow/misc/la.tga", Outcome::Refuse},
    {"tga/pillow/misc/p_16.tga", Outcome::Accept, "tga/pillow/misc/p_16.png", 1},
    {"tga/pillow/misc/p_8.tga", Outcome::Refuse},  // a header and nothing else
    {"tga/pillow/misc/rgb32rle.tga", Outcome::Refuse},
    {"tga/pillow/misc/rgb32rle_bottom_right.tga", Outcome::Refuse},
    {"tga/pillow/misc/rgb32rle_top_right.tga", Outcome::Refuse},
    {"tga/pillow/misc/rgba16.tga", Outcome::Refuse},
    {"tga/pillow/misc/tga_id_field.tga", Outcome::Refuse},
};

void PrintTo(const CorpusFile& c, std::ostream* os) { *os << c.path; }

const std::filesystem::path kCorpusDir = ZV_CORPUS_DIR;

std::vector<std::uint8_t> ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class Corpus : public testing::TestWithParam<CorpusFile> {};

TEST_P(Corpus, DecodesToItsReferenceOrIsRefused) {
    const CorpusFile& c = GetParam();
    const auto path = kCorpusDir / c.path;
    if (!std::filesystem::exists(kCorpusDir)) GTEST_SKIP() << "no corpus at " << kCorpusDir;
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    const auto bytes = ReadAll(path);
    const bool bmp = path.extension() == ".bmp";
    const DecodeResult r = bmp ? DecodeBmp(bytes) : DecodeTga(bytes);

    if (c.outcome == Outcome::Refuse) {
        EXPECT_FALSE(r.accepted());
        EXPECT_FALSE(r.image.has_value());
        return;
    }
    ASSERT_TRUE(r.accepted()) << "refusal " << static_cast<int>(r.refusal);
    const DecodedImage& img = *r.image;
    ASSERT_EQ(img.pixels.size(), static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height));
    if (!c.reference) return;

    const auto ref = test::ReadPng((kCorpusDir / c.reference).string());
    ASSERT_TRUE(ref.has_value()) << c.reference;
    ASSERT_EQ(img.width, ref->width);
    ASSERT_EQ(img.height, ref->height);
    int wrong = 0;
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            const auto& e = img.palette[img.pixels[static_cast<std::size_t>(y * img.width + x)]];
            const std::uint8_t* want = &ref->rgba[static_cast<std::size_t>(4 * (y * ref->width + x))];
            const bool near = std::abs(e.red() - (want[0] >> 2)) <= c.tolerance &&
                              std::abs(e.green() - (want[1] >> 2)) <= c.tolerance &&
                              std::abs(e.blue() - (want[2] >> 2)) <= c.tolerance;
            if (!near && ++wrong <= 3) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << "): " << e.red() << "," << e.green() << ","
                              << e.blue() << " (6-bit) for " << int(want[0]) << "," << int(want[1]) << ","
                              << int(want[2]);
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

std::string CaseName(const testing::TestParamInfo<CorpusFile>& info) {
    std::string name = info.param.path;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Files, Corpus, testing::ValuesIn(kCorpus), CaseName);

// Every file of the corpus is in the table, so a file added later is not silently
// left unchecked.
TEST(CorpusTable, NamesEveryImageFile) {
    if (!std::filesystem::exists(kCorpusDir)) GTEST_SKIP() << "no corpus at " << kCorpusDir;
    std::set<std::string> listed;
    for (const CorpusFile& c : kCorpus) listed.insert(c.path);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kCorpusDir)) {
        const auto ext = entry.path().extension();
        if (ext != ".bmp" && ext != ".tga") continue;
        const auto rel = std::filesystem::relative(entry.path(), kCorpusDir).string();
        EXPECT_TRUE(listed.count(rel)) << rel;
    }
}

}  // namespace
}  // namespace zv
