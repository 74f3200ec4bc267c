// SPDX-License-Identifier: MIT
// `zorvane info`: one line per file in the order named, the browser's reasons for the
// files it refuses, failures on standard error; and the JSON form, parsed back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "image/formats.h"
#include "run_zorvane.h"
#include "support/picture_files.h"
#include "support/test_session.h"

namespace zv::test {
namespace {

// A 16-colour snapshot pair of w x h: four planes of ceil(w / 8) bytes a row.
void WriteSixteenColourSnapshot(const std::filesystem::path& folder, const std::string& base, int w, int h) {
    ByteVec grab;
    Put16(grab, static_cast<std::uint32_t>(w));
    Put16(grab, static_cast<std::uint32_t>(h));
    grab.resize(grab.size() + static_cast<std::size_t>(h * 4 * ((w + 7) / 8)), 0x55);
    WriteFileBytes(folder, base + ".bsv", MakeBsv(grab));
    WriteFileText(folder, base + ".pal", MakePal(0));
}

class InfoCommand : public ::testing::Test {
   protected:
    void SetUp() override {
        WriteFileBytes(folder.path(), "PIC.BMP", BmpBytes(Pattern(37, 11)));
        WriteFileBytes(folder.path(), "pic.tga", TgaBytes(Pattern(50, 30)));
        WriteSixteenColourSnapshot(folder.path(), "VGA", 45, 20);
        // Refused: larger than 320 x 200 (the header is enough). Read: 4 bits per pixel.
        BmpRecipe big;
        big.width = 640;
        big.height = 480;
        WriteFileBytes(folder.path(), "BIG.BMP", BuildBmpFixture(big));
        WriteFileBytes(folder.path(), "FOUR.BMP", BmpBytes(Pattern(8, 2), 4));
        WriteFileBytes(folder.path(), "LONE.bsv", ByteVec{253, 0, 0, 0, 0, 4, 0, 8, 0, 1, 0});
    }
    std::uintmax_t Size(const std::string& name) const {
        return std::filesystem::file_size(folder.path() / name);
    }
    std::string Bytes(const std::string& name) const { return std::to_string(Size(name)) + " bytes"; }

    TempFolder folder;
};

TEST_F(InfoCommand, DescribesEachFileInTheOrderNamedAndListsTheOnesItCannotRead) {
    const ProgramRun run = RunZorvane(folder.path(), {"info", "pic.tga", "BIG.BMP", "PIC.BMP", "VGA.bsv",
                                                      "FOUR.BMP", "missing.bmp", "LONE.bsv", "notes.txt"});
    EXPECT_EQ(run.exitStatus, 1);
    const std::string expected[] = {
        "pic.tga: TGA, 50 x 30, 8 bits, 256 colours, " + Bytes("pic.tga"),
        "BIG.BMP: BMP, 640 x 480, 8 bits, 256 colours, " + Bytes("BIG.BMP") +
            "; Unsupported File Format: 640 x 480 is larger than 320 x 200",
        "PIC.BMP: BMP, 37 x 11, 8 bits, 256 colours, " + Bytes("PIC.BMP"),
        "VGA.bsv: BSV, 45 x 20, 4 bits, 16 colours, " + Bytes("VGA.bsv"),
        "FOUR.BMP: BMP, 8 x 2, 4 bits, 16 colours, " + Bytes("FOUR.BMP"),
    };
    std::string lines;
    for (const std::string& line : expected) lines += line + "\n";
    EXPECT_EQ(run.out, lines);
    EXPECT_EQ(run.err,
              "zorvane: missing.bmp: File not found\n"
              "zorvane: LONE.bsv: File not found: LONE.pal\n"
              "zorvane: notes.txt: not a .bmp, .tga, .bsv, .png, .gif or .pcx file\n");
}

TEST_F(InfoCommand, JsonGivesOneObjectALineWithEveryNameEscaped) {
    // A quote, a backslash, a control character and a byte that is not UTF-8.
    const std::string odd = "we\"ird\\na\x01me\xff.bmp";
    WriteFileBytes(folder.path(), odd, BmpBytes(Pattern(3, 2)));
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
    EXPECT_EQ(objects[1]["reason"], "Unsupported File Format: 640 x 480 is larger than 320 x 200");
    EXPECT_EQ(objects[1]["width"], 640);
}

// A refused snapshot is described with its reason, as a refused BMP or TGA is; a
// palette file of 4 GiB (sparse: no disk is needed) costs no more than a real one.
TEST_F(InfoCommand, ARefusedSnapshotIsDescribedWithItsReasonAndAHugePaletteCostsLittle) {
    WriteSixteenColourSnapshot(folder.path(), "HUGE", 8, 2);
    ASSERT_EQ(::truncate((folder.path() / "HUGE.pal").c_str(), std::int64_t{4} << 30), 0);
    WriteSixteenColourSnapshot(folder.path(), "LINE", 8, 2);
    std::string pal = MakePal(0);
    pal.insert(pal.find('\n') + 1, "1,x,3\r\n");
    WriteFileText(folder.path(), "LINE.pal", pal);
    WriteSixteenColourSnapshot(folder.path(), "CUT", 16, 20);
    std::filesystem::resize_file(folder.path() / "CUT.bsv", 7 + 4 + 30);

    const ProgramRun run = RunZorvane(folder.path(), {"info", "HUGE.bsv", "LINE.bsv", "CUT.bsv"});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.out, "HUGE.bsv: BSV, " + Bytes("HUGE.bsv") +
                           "; Unsupported File Format: damaged palette file HUGE.pal\n" + "LINE.bsv: BSV, " +
                           Bytes("LINE.bsv") +
                           "; Unsupported File Format: damaged palette file LINE.pal, line 2\n" +
                           "CUT.bsv: BSV, 16 x 20, 4 bits, 16 colours, " + Bytes("CUT.bsv") +
                           "; Unsupported File Format: snapshot is cut short\n");
    EXPECT_LT(run.peakMemoryKiB, 64 * 1024);
}

// What a terminal would act on rather than show never reaches it from a name: C0 and
// C1 controls, a right-to-left override, a byte that is no UTF-8; letters of any
// script pass as they are.
TEST_F(InfoCommand, NamesAreShownWithControlsAndDirectionOverridesEscaped) {
    const std::string odd =
        "a\x1b[2J\xc2\x9b"
        "31m\xe2\x80\xaegnp\x9b\xc3\xa9.bmp";
    WriteFileBytes(folder.path(), odd, BmpBytes(Pattern(3, 2)));
    const ProgramRun run = RunZorvane(folder.path(), {"info", odd, "gone\xc2\x85.bmp"});
    EXPECT_EQ(run.out, "a?[2J?31m?gnp?\xc3\xa9.bmp: BMP, 3 x 2, 8 bits, 256 colours, " + Bytes(odd) + "\n");
    EXPECT_EQ(run.err, "zorvane: gone?.bmp: File not found\n");
}

TEST_F(InfoCommand, AFileShorterThanItsHeaderShowsOnlyItsSizeAndWhyItIsRefused) {
    WriteFileBytes(folder.path(), "EMPTY.BMP", ByteVec{});
    WriteFileBytes(folder.path(), "SHORT.BMP", ByteVec{'B', 'M', 0x36, 0});
    WriteFileBytes(folder.path(), "SHORT.TGA", ByteVec(17, 0));
    const ProgramRun text = RunZorvane(folder.path(), {"info", "EMPTY.BMP", "SHORT.BMP", "SHORT.TGA"});
    EXPECT_EQ(text.out,
              "EMPTY.BMP: BMP, 0 bytes; Unsupported File Format: file is cut short\n"
              "SHORT.BMP: BMP, 4 bytes; Unsupported File Format: file is cut short\n"
              "SHORT.TGA: TGA, 17 bytes; Unsupported File Format: file is cut short\n");
    const ProgramRun json = RunZorvane(folder.path(), {"info", "--json", "EMPTY.BMP"});
    const nlohmann::json object = nlohmann::json::parse(json.out);
    EXPECT_FALSE(object.contains("width")) << json.out;
    EXPECT_EQ(object["size"], 0);
    EXPECT_EQ(object["supported"], false);
}

TEST(ScriptCommandArguments, WrongArgumentsAreAUsageErrorAndHelpNamesTheCommands) {
    TempFolder folder;
    WriteFileBytes(folder.path(), "A.BMP", BmpBytes(Pattern(3, 2)));
    const std::vector<std::vector<std::string>> kWrong = {
        {"convert", "A.BMP"},
        {"convert", "--to", "jpg", "A.BMP"},
        {"convert", "--to", "png", "--enlarge", "9", "A.BMP"},
        {"convert", "--to", "png", "--enlarge", "1", "A.BMP"},
        {"convert", "--to", "gif", "--aspect", "A.BMP"},
        {"convert", "--to", "bmp", "--enlarge", "2", "A.BMP"},
        {"convert", "--to", "bmp", "--scale", "3", "A.BMP"},
        {"convert", "--to", "bmp"},
        {"convert", "--to"},
        {"convert", "--to", "tga", "--gray=yes", "A.BMP"},
        {"convert", "--to", "tga", "--out", "nowhere", "A.BMP"},
        {"convert", "--to", "tga", "--to", "bmp", "A.BMP"},
        {"convert", "--to", "tga", "--out", ".", "--out", ".", "A.BMP"},
        {"convert", "--to", "tga", "-j", "0", "A.BMP"},
        {"convert", "--to", "tga", "-j3x", "A.BMP"},
        {"convert", "--to", "tga", "--jobs=257", "A.BMP"},
        {"convert", "--to", "tga", "A.BMP", "-j"},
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
    // The help names every type of the format table: each target of --to, and each
    // type the F3 dialog lists.
    std::string targets;
    for (const ImageFormat* f : WritableFormats())
        targets += (targets.empty() ? "" : "|") + std::string(f->extension);
    EXPECT_NE(help.out.find("zorvane convert --to " + targets + " "), std::string::npos) << help.out;
    const std::size_t f3 = help.out.find("  F3 ");
    ASSERT_NE(f3, std::string::npos);
    const std::string f3Line = help.out.substr(f3, help.out.find('\n', f3) - f3);
    for (const ImageFormat* f : ListedFormats()) EXPECT_NE(f3Line.find(f->type), std::string::npos) << f3Line;
    // A wrong option or name outside the commands is told in one line, with the way
    // to the help.
    const ProgramRun bogus = RunZorvane(folder.path(), {"--bogus"});
    EXPECT_EQ(bogus.exitStatus, 2);
    EXPECT_EQ(bogus.err, "zorvane: unknown option '--bogus'\nTry 'zorvane --help'\n");
}

}  // namespace
}  // namespace zv::test
