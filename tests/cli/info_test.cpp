// `zorvane info`: one line per file in the order named, the browser's reasons for the
// files it refuses, failures on standard error; and the JSON form, parsed back.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "image/image_fixtures.h"
#include "run_zorvane.h"
#include "support/test_session.h"

namespace zv::test {
namespace {

ByteVec BmpOf(const Picture& p, std::uint16_t bits = 8) {
    BmpSpec spec;
    spec.width = p.width;
    spec.height = p.height;
    spec.bitCount = bits;
    spec.pixelData = StoredRows(p, 4, false);
    return BuildBmpFixture(spec);
}

ByteVec TgaOf(const Picture& p) {
    TgaSpec spec;
    spec.width = static_cast<std::uint16_t>(p.width);
    spec.height = static_cast<std::uint16_t>(p.height);
    spec.pixelData = p.pixels;
    return BuildTgaFixture(spec);
}

// A 16-colour snapshot pair of w x h: four planes of ceil(w / 8) bytes a row.
void WriteSixteenColourSnapshot(const std::filesystem::path& folder, const std::string& base, int w, int h) {
    ByteVec grab;
    Put16(grab, static_cast<std::uint32_t>(w));
    Put16(grab, static_cast<std::uint32_t>(h));
    grab.resize(grab.size() + static_cast<std::size_t>(h * 4 * ((w + 7) / 8)), 0x55);
    ByteVec bsv{253, 0, 0xA0, 0, 0};
    Put16(bsv, static_cast<std::uint32_t>(grab.size()));
    bsv.insert(bsv.end(), grab.begin(), grab.end());
    WriteFileBytes(folder, base + ".bsv", bsv);
    std::string pal = "0\r\n";
    for (int i = 0; i < 256; ++i) pal += "1,2,3\r\n";
    WriteFileText(folder, base + ".pal", pal);
}

class InfoCommand : public ::testing::Test {
   protected:
    void SetUp() override {
        WriteFileBytes(folder.path(), "PIC.BMP", BmpOf(Pattern(37, 11)));
        WriteFileBytes(folder.path(), "pic.tga", TgaOf(Pattern(50, 30)));
        WriteSixteenColourSnapshot(folder.path(), "VGA", 45, 20);
        // Refused: larger than 320 x 200; 4 bits per pixel. The header is enough.
        BmpSpec big;
        big.width = 640;
        big.height = 480;
        WriteFileBytes(folder.path(), "BIG.BMP", BuildBmpFixture(big));
        WriteFileBytes(folder.path(), "FOUR.BMP", BmpOf(Pattern(8, 2), 4));
        WriteFileBytes(folder.path(), "LONE.bsv", ByteVec{253, 0, 0, 0, 0, 4, 0, 8, 0, 1, 0});
    }
    std::uintmax_t Size(const std::string& name) const {
        return std::filesystem::file_size(folder.path() / name);
    }

    TempFolder folder;
};

TEST_F(InfoCommand, DescribesEachFileInTheOrderNamedAndListsTheOnesItCannotRead) {
    const ProgramRun run = RunZorvane(folder.path(), {"info", "pic.tga", "BIG.BMP", "PIC.BMP", "VGA.bsv",
                                                      "FOUR.BMP", "missing.bmp", "LONE.bsv", "notes.txt"});
    EXPECT_EQ(run.exitStatus, 1);
    const std::string bytes = " bytes";
    EXPECT_EQ(run.out,
              "pic.tga: TGA, 50 x 30, 8 bits, 256 colours, " + std::to_string(Size("pic.tga")) + bytes +
                  "\n" + "BIG.BMP: BMP, 640 x 480, 8 bits, 256 colours, " + std::to_string(Size("BIG.BMP")) +
                  bytes + "; Unsupported File Format\n" +  //
                  "PIC.BMP: BMP, 37 x 11, 8 bits, 256 colours, " + std::to_string(Size("PIC.BMP")) + bytes +
                  "\n" + "VGA.bsv: BSV, 45 x 20, 4 bits, 16 colours, " + std::to_string(Size("VGA.bsv")) +
                  bytes + "\n" + "FOUR.BMP: BMP, 8 x 2, 4 bits, 16 colours, " +
                  std::to_string(Size("FOUR.BMP")) + bytes + "; Unsupported File Format\n");
    EXPECT_EQ(run.err,
              "zorvane: missing.bmp: File not found\n"
              "zorvane: LONE.bsv: File not found: LONE.pal\n"
              "zorvane: notes.txt: not a .bmp, .tga or .bsv file\n");
}

TEST_F(InfoCommand, JsonGivesOneObjectALineWithEveryNameEscaped) {
    // A quote, a backslash, a control character and a byte that is not UTF-8.
    const std::string odd = "we\"ird\\na\x01me\xff.bmp";
    WriteFileBytes(folder.path(), odd, BmpOf(Pattern(3, 2)));
    const ProgramRun run = RunZorvane(folder.path(), {"info", "--json", odd, "BIG.BMP"});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    std::vector<nlohmann::json> objects;
    std::size_t start = 0;
    for (std::size_t end; (end = run.out.find('\n', start)) != std::string::npos; start = end + 1) {
        objects.push_back(nlohmann::json::parse(run.out.substr(start, end - start)));
    }
    ASSERT_EQ(objects.size(), 2u) << run.out;
    EXPECT_EQ(objects[0],
              nlohmann::json::parse(R"({"name": "we\"ird\\na\u0001me\ufffd.bmp", "type": "BMP", "width": 3,
                   "height": 2, "bits": 8, "colours": 256, "size": )" +
                                    std::to_string(Size(odd)) + R"(, "supported": true})"));
    EXPECT_EQ(objects[1]["supported"], false);
    EXPECT_EQ(objects[1]["reason"].get<std::string>().substr(0, 23), "Unsupported File Format");
    EXPECT_EQ(objects[1]["width"], 640);
}

TEST(ScriptCommandArguments, WrongArgumentsAreAUsageErrorAndHelpNamesTheCommands) {
    TempFolder folder;
    WriteFileBytes(folder.path(), "A.BMP", BmpOf(Pattern(3, 2)));
    const std::vector<std::vector<std::string>> kWrong = {
        {"convert", "A.BMP"},
        {"convert", "--to", "png", "A.BMP"},
        {"convert", "--to", "bmp", "--scale", "3", "A.BMP"},
        {"convert", "--to", "bmp"},
        {"convert", "--to"},
        {"convert", "--to", "tga", "--gray=yes", "A.BMP"},
        {"convert", "--to", "tga", "--out", "nowhere", "A.BMP"},
        {"info"},
        {"info", "--colour", "A.BMP"},
    };
    for (const auto& arguments : kWrong) {
        const ProgramRun run = RunZorvane(folder.path(), arguments);
        EXPECT_EQ(run.exitStatus, 2) << arguments.back();
        EXPECT_TRUE(run.err.starts_with("zorvane " + arguments[0] + ": ")) << run.err;
        EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(FolderEntries(folder.path()), std::vector<std::string>{"A.BMP"});

    const ProgramRun help = RunZorvane(folder.path(), {"--help"});
    EXPECT_EQ(help.exitStatus, 0);
    EXPECT_NE(help.out.find("zorvane info [--json] FILE..."), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("zorvane convert --to bmp|tga|bsv"), std::string::npos) << help.out;
}

}  // namespace
}  // namespace zv::test
