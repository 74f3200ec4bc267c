// SPDX-License-Identifier: MIT
// The terminal display in this process, drawing on a pseudo-terminal that libvterm
// reads: what reaches the terminal for each byte, colour and key.
#include "platform/terminal/terminal_display.h"

#include <curses.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <termios.h>

#include <array>
#include <chrono>
#include <memory>

#include "platform/cp437.h"
#include "platform/keys.h"
#include "platform/text_screen.h"
#include "pty_terminal.h"
#include "records/session.h"

namespace zv::test {
namespace {

using namespace std::chrono_literals;

class DisplayOnPty : public ::testing::Test {
   protected:
    // Graphics as symbols unless asked otherwise: the terminal is not asked (its
    // answers would only come once the test reads the pty).
    std::unique_ptr<TerminalDisplay> Start(const std::string& type, const std::string& colourTerm = "",
                                           std::optional<GraphicsSupport> graphics = GraphicsSupport{}) {
        TerminalOptions options;
        options.inFd = options.outFd = term.slave();
        options.term = type;
        options.colourTerm = colourTerm;
        options.handleSignals = false;
        options.graphics = graphics;
        options.answerWait = 50ms;
        options.lateAnswersFor = 1h;  // a late answer is taken out however late it comes
        options.unicode = true;       // whatever locale the test runs in
        std::string error;
        auto display = TerminalDisplay::Start(options, &error);
        EXPECT_TRUE(display) << type << ": " << error;
        return display;
    }
    // Presents the model and reads everything the display wrote.
    void Show(TerminalDisplay& display) {
        MarkChanged(m);
        m.pacer.PresentNow(display, m);
        term.Settle(50ms);
    }
    void Fill(std::uint8_t ch, int fg, int bg) {
        for (Cell& c : m.text.cells)
            c = Cell{ch, static_cast<std::uint8_t>(fg), static_cast<std::uint8_t>(bg)};
    }
    // Polls until a key arrives (or a second has passed).
    std::string NextKey(TerminalDisplay& display) {
        for (int i = 0; i < 40; ++i) {
            std::string k = m.pacer.Poll(display, m, 25);
            if (!k.empty()) return k;
        }
        return "";
    }

    PtyTerminal term{25, 80};
    std::unique_ptr<Session> session = std::make_unique<Session>();
    Machine& m = session->machine;
};

bool ShowsColour(const CellLook& cell, Rgb c);

std::string Utf8Of(std::uint8_t byte) {
    std::string s;
    AppendUtf8(s, Cp437ToUnicode(byte));
    return s;
}

TEST_F(DisplayOnPty, EveryByteShowsAsItsGlyphAndNothingElse) {
    for (const char* type : {"xterm-256color", "vte-direct", "linux"}) {
        SCOPED_TRACE(type);
        auto display = Start(type);
        ASSERT_TRUE(display);
        Fill(' ', 7, 0);
        // Bytes 0-255 from the top left, row by row; the control bytes among them
        // (bell, backspace, escape, line feed) would wreck the screen if sent as such.
        for (int b = 0; b < 256; ++b)
            m.text.cells[static_cast<std::size_t>(b)].ch = static_cast<std::uint8_t>(b);
        int bellsBefore = term.bells();
        Show(*display);
        for (int b = 0; b < 256; ++b)
            EXPECT_EQ(term.Cell(b / 80 + 1, b % 80 + 1).text, Utf8Of(static_cast<std::uint8_t>(b)))
                << "byte " << b;
        EXPECT_EQ(term.Row(5), std::string(80, ' '));
        EXPECT_EQ(term.bells(), bellsBefore);
        display->Shutdown();
    }
}

TEST_F(DisplayOnPty, ColoursFollowWhatTheTerminalCanShow) {
    // Every pair of the 16 colours, one cell each, from the top left.
    Fill('A', 7, 0);
    for (int i = 0; i < 256; ++i) {
        Cell& c = m.text.cells[static_cast<std::size_t>(i)];
        c.fg = static_cast<std::uint8_t>(i % 16);
        c.bg = static_cast<std::uint8_t>(i / 16);
    }
    auto cellOf = [&](int i) { return term.Cell(i / 80 + 1, i % 80 + 1); };

    {
        SCOPED_TRACE("the 16 standard colours");
        auto display = Start("tmux-256color");
        ASSERT_TRUE(display);
        EXPECT_EQ(display->colours().depth, ColourDepth::Sixteen);
        Show(*display);
        for (int i = 0; i < 256; ++i) {
            CellLook look = cellOf(i);
            EXPECT_EQ(look.fgIndex, AnsiIndex(i % 16)) << i;
            EXPECT_EQ(look.bgIndex, AnsiIndex(i / 16)) << i;
        }
        display->Shutdown();
    }
    // xterm-256color has 24-bit colour by chafa's database, announced or not.
    for (auto [type, colourTerm] : {std::pair{"xterm-256color", "truecolor"}, std::pair{"xterm-256color", ""},
                                    std::pair{"vte-direct", ""}}) {
        SCOPED_TRACE(std::string("24-bit colour: ") + type + " " + colourTerm);
        auto display = Start(type, colourTerm);
        ASSERT_TRUE(display);
        EXPECT_EQ(display->colours().depth, ColourDepth::Direct);
        Show(*display);
        for (int i = 0; i < 256; ++i) {
            CellLook look = cellOf(i);
            EXPECT_FALSE(look.fgIndex.has_value()) << i;
            EXPECT_FALSE(look.bgIndex.has_value()) << i;
            // Black is sent one step of red away from 0, which the terminal would
            // otherwise take for its palette's black.
            Rgb fg = i % 16 == 0 ? Rgb{1, 0, 0} : VgaColour(i % 16);
            Rgb bg = i / 16 == 0 ? Rgb{1, 0, 0} : VgaColour(i / 16);
            EXPECT_EQ(look.fg, fg) << i;
            EXPECT_EQ(look.bg, bg) << i;
        }
        display->Shutdown();
    }
    {
        SCOPED_TRACE("xterm described with 8 colours has 256");
        auto display = Start("xterm");
        ASSERT_TRUE(display);
        EXPECT_EQ(display->terminalType(), "xterm-256color");
        EXPECT_EQ(display->colours().colours, 256);
        display->Shutdown();
    }
    {
        SCOPED_TRACE("GNU screen described with 8 colours has 256");
        auto display = Start("screen");
        ASSERT_TRUE(display);
        EXPECT_EQ(display->terminalType(), "screen-256color");
        EXPECT_EQ(display->colours().colours, 256);
        display->Shutdown();
    }
    {
        SCOPED_TRACE("8 colours");
        auto display = Start("linux");
        ASSERT_TRUE(display);
        EXPECT_EQ(display->colours().depth, ColourDepth::Eight);
        Show(*display);
        for (int i = 0; i < 256; ++i) {
            CellLook look = cellOf(i);
            EXPECT_EQ(look.fgIndex, AnsiIndex(i % 8)) << i;
            EXPECT_EQ(look.bgIndex, AnsiIndex((i / 16) % 8)) << i;
            EXPECT_EQ(look.bold, i % 16 >= 8) << i;
        }
        display->Shutdown();
    }
    {
        SCOPED_TRACE("no colour");
        auto display = Start("vt100");
        ASSERT_TRUE(display);
        EXPECT_EQ(display->colours().depth, ColourDepth::None);
        Show(*display);
        for (int i = 0; i < 256; ++i) {
            int bg = i / 16;
            EXPECT_EQ(cellOf(i).reverse, bg == 7 || bg >= 8) << i;
        }
        display->Shutdown();
    }
}

TEST_F(DisplayOnPty, TheTerminalsOwnAnswerOnColourCountsWhateverItsName) {
    struct Case {
        const char* what;
        const char* type;
        std::string answers;  // there before the questions; "" for none in time
        const char* chosen;
    };
    const std::string kAttributes = "\x1b[?62;c";
    const Case kCases[] = {
        {"the 24-bit colour kept (xterm)", "xterm", "\x1bP1$r0;48:2::1:2:3m\x1b\\" + kAttributes,
         "vte-direct"},
        {"the 24-bit colour kept (semicolons)", "tmux-256color", "\x1bP1$r48;2;1;2;3m\x1b\\" + kAttributes,
         "vte-direct"},
        {"RGB by XTGETTCAP", "xterm", "\x1bP0$r\x1b\\\x1bP1+r524742=382F382F38\x1b\\" + kAttributes,
         "vte-direct"},
        {"the nearest of 256 kept", "xterm", "\x1bP1$r0;48;5;16m\x1b\\\x1bP0+r524742\x1b\\" + kAttributes,
         "xterm-256color"},
        {"no answer about colour", "tmux-256color", kAttributes, "tmux-256color"},
        {"no answer in time", "xterm", "", "xterm-256color"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        term.Raw(c.answers);
        auto display = Start(c.type, "", std::nullopt);
        ASSERT_TRUE(display);
        EXPECT_EQ(display->graphics().answered, !c.answers.empty());
        EXPECT_EQ(display->terminalType(), c.chosen);
        display->Shutdown();
        // The questions read, and libvterm's own answers to them left unread.
        term.Pump();
        tcflush(term.slave(), TCIFLUSH);
    }
}

TEST_F(DisplayOnPty, UnderTermLinuxTheCellSizeTheWindowTellsKeepsPictures4To3) {
    // 6 x 13 pixel cells, as a terminal tells them: 25 rows are 325 pixels high, so a
    // 4 : 3 picture is 72 columns wide (67 for cells taken as twice as high as wide).
    winsize size{25, 80, 80 * 6, 25 * 13};
    ASSERT_EQ(ioctl(term.slave(), TIOCSWINSZ, &size), 0);
    auto display = Start("linux", "", std::nullopt);
    ASSERT_TRUE(display);
    EXPECT_EQ(display->graphics().cellWidth, 6);
    EXPECT_EQ(display->graphics().cellHeight, 13);
    m.vga.mode = 13;
    m.vga.width = 320;
    m.vga.height = 200;
    m.vga.pixels.assign(320 * 200, 1);
    m.vga.palette[1] = {63, 0, 0};
    Show(*display);
    const Rgb red = VgaColour(4);  // eight colours: the dark ones
    EXPECT_TRUE(ShowsColour(term.Cell(13, 5), red)) << term.Cell(13, 5).text;
    EXPECT_TRUE(ShowsColour(term.Cell(13, 76), red)) << term.Cell(13, 76).text;
    EXPECT_FALSE(ShowsColour(term.Cell(13, 4), red));
    EXPECT_FALSE(ShowsColour(term.Cell(13, 77), red));
    display->Shutdown();
}

TEST_F(DisplayOnPty, KeysDecodeUnderEveryUsualTerminalType) {
    struct Case {
        const char* bytes;
        std::string key;
    };
    // What terminals send, whether or not the terminal type's entry lists it.
    const Case kCases[] = {
        {"\x1bOA", key::Up},
        {"\x1b[A", key::Up},
        {"\x1bOB", key::Down},
        {"\x1b[B", key::Down},
        {"\x1bOD", key::Left},
        {"\x1b[D", key::Left},
        {"\x1bOC", key::Right},
        {"\x1b[C", key::Right},
        {"\x1b[5~", key::PgUp},
        {"\x1b[6~", key::PgDn},
        {"\x1bOP", key::F1},
        {"\x1b[11~", key::F1},
        {"\x1b[[A", key::F1},
        {"\x1bOQ", key::F2},
        {"\x1b[12~", key::F2},
        {"\x1b[[B", key::F2},
        {"\x1bOR", key::F3},
        {"\x1b[13~", key::F3},
        {"\x1b[[C", key::F3},
        {"\x1bOS", key::F4},
        {"\x1b[14~", key::F4},
        {"\x1b[[D", key::F4},
        {"\x1b[15~", key::F5},
        {"\x1b[[E", key::F5},
        {"\x1b[17~", key::F6},
        {"\x1b[18~", key::F7},
        {"\x1b[19~", key::F8},
        {"\x1b[1~", ExtendedKey('G')},
        {"\x1b[H", ExtendedKey('G')},
        {"\x1b[4~", ExtendedKey('O')},
        {"\r", key::Enter},
        {"\n", key::Enter},
        {"\x1bOM", key::Enter},
        {"\x1b", key::Esc},
        {"\x7f", "\b"},
        {"\b", "\b"},
        {"y", "y"},
        {"N", "N"},
        {"\xc3\xa9", "\x82"},
    };
    for (const char* type : {"xterm-256color", "tmux-256color", "screen-256color", "linux", "vt220",
                             "rxvt-unicode", "vte-direct"}) {
        SCOPED_TRACE(type);
        auto display = Start(type);
        ASSERT_TRUE(display);
        Fill(' ', 7, 0);
        Show(*display);
        for (const Case& c : kCases) {
            term.Raw(c.bytes);
            EXPECT_EQ(NextKey(*display), c.key) << "bytes " << testing::PrintToString(std::string(c.bytes));
        }
        display->Shutdown();
    }
}

TEST_F(DisplayOnPty, PresentsOnlyWhatChangedAndAlwaysBeforeWaiting) {
    auto display = Start("xterm-256color");
    ASSERT_TRUE(display);
    Fill('.', 14, 1);
    Show(*display);
    ASSERT_EQ(term.Row(1), std::string(80, '.'));

    // Polls with nothing changed write nothing.
    std::size_t before = term.received();
    for (int i = 0; i < 20; ++i) m.pacer.Poll(*display, m, i % 2 ? 0 : 5);
    term.Settle(50ms);
    EXPECT_EQ(term.received(), before);

    // A change is on the terminal by the time a poll waits.
    CellAt(m.text, 1, 1).ch = 'X';
    MarkChanged(m);
    m.pacer.Poll(*display, m, 1);
    term.Pump(100ms);
    EXPECT_EQ(term.Cell(1, 1).text, "X");
}

// A cell of a symbol picture shows `c` when its glyph is a block element or a
// space and one of its two colours is `c`.
bool ShowsColour(const CellLook& cell, Rgb c) {
    const bool block =
        cell.text == " " || (cell.text.size() == 3 && cell.text.compare(0, 2, "\xe2\x96") == 0);
    return block && (cell.fg == c || cell.bg == c);
}

TEST_F(DisplayOnPty, GraphicsShowAsSymbolsInThePaletteColoursAndLeaveNothingBehind) {
    struct Case {
        const char* type;
        const char* colourTerm;
        Rgb red, blue;  // as the terminal shows the two palette colours
    };
    const Case kCases[] = {
        {"xterm-256color", "truecolor", {255, 0, 0}, {0, 0, 255}},
        {"xterm-256color", "", {255, 0, 0}, {0, 0, 255}},  // the colour cube's corners
        {"linux", "", VgaColour(4), VgaColour(1)},         // eight colours: the dark ones
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.colourTerm);
        auto display = Start(c.type, c.colourTerm);
        ASSERT_TRUE(display);
        // Mode 13: the left half of the screen red, the right half blue.
        m.vga.mode = 13;
        m.vga.width = 320;
        m.vga.height = 200;
        m.vga.pixels.assign(320 * 200, 0);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x)
                m.vga.pixels[static_cast<std::size_t>(y * 320 + x)] = x < 160 ? 1 : 2;
        m.vga.palette[1] = {63, 0, 0};
        m.vga.palette[2] = {0, 0, 63};
        Show(*display);
        EXPECT_TRUE(ShowsColour(term.Cell(13, 30), c.red)) << term.Cell(13, 30).text;
        EXPECT_TRUE(ShowsColour(term.Cell(13, 50), c.blue)) << term.Cell(13, 50).text;
        // At 4 : 3 with cells twice as high as wide, 25 rows give 67 columns: the
        // columns beside the picture are black.
        EXPECT_EQ(term.Cell(13, 1).text, " ");
        EXPECT_FALSE(ShowsColour(term.Cell(13, 1), c.red));

        // Back to text: the whole screen is the text screen again.
        m.vga.mode = 0;
        Fill('t', 7, 0);
        Show(*display);
        EXPECT_EQ(term.Row(13), std::string(80, 't'));
        display->Shutdown();
    }
}

// Sixel pictures on cells of the given size in pixels.
GraphicsSupport SixelCells(int width, int height) {
    GraphicsSupport sixel;
    sixel.protocol = GraphicsProtocol::Sixel;
    sixel.cellWidth = width;
    sixel.cellHeight = height;
    return sixel;
}

TEST_F(DisplayOnPty, SixelPicturesReachTheTerminalWholeAndLeaveTheTextScreenWhole) {
    const GraphicsSupport sixel = SixelCells(10, 20);
    auto display = Start("xterm-256color", "truecolor", sixel);
    ASSERT_TRUE(display);
    Fill('t', 7, 0);
    Show(*display);
    m.vga.mode = 13;
    m.vga.width = 320;
    m.vga.height = 200;
    m.vga.pixels.assign(320 * 200, 0);
    for (std::size_t i = 0; i < m.vga.pixels.size(); ++i)
        m.vga.pixels[i] = static_cast<std::uint8_t>(i * 7 % 251);
    // The display polled as a drawing polls it while the terminal reads nothing: the
    // picture is larger than the terminal takes in one go, and no poll waits for the
    // terminal to take the rest (a poll that did would never return, for no one reads
    // meanwhile).
    MarkChanged(m);
    const std::size_t before = term.received();
    for (int i = 0; i < 100; ++i) EXPECT_EQ(m.pacer.Poll(*display, m, 0), "");
    term.Pump();
    const auto ended = [&] { return term.output().find("\x1b\\", before) != std::string::npos; };
    EXPECT_FALSE(ended()) << "the whole picture went out in one write";
    // Read between polls, it arrives whole all the same (a drawing's polls look at the
    // terminal once in kScreenRates.busyPollStep).
    ASSERT_TRUE(term.WaitUntil([&] {
        for (std::uint32_t k = 0; k < kScreenRates.busyPollStep; ++k) m.pacer.Poll(*display, m, 0);
        return ended();
    }));
    // A 640 x 480 picture of many colours: far more than the cells of a screen.
    EXPECT_GT(term.received() - before, 100'000u);
    // Nothing of it shows as text; the screen around it is erased.
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(term.Row(row), std::string(80, ' ')) << row;
    display->Beep();
    term.Settle(50ms);
    EXPECT_EQ(term.bells(), 1);

    m.vga.mode = 0;
    Show(*display);
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(term.Row(row), std::string(80, 't')) << row;
}

TEST_F(DisplayOnPty, ASixelPictureCoversWholeCells) {
    // Cells 9 pixels wide: the 640 x 480 picture covers 71 cells and 1 pixel of the
    // 72nd; a black picture of the 72 whole cells goes under it, at the same place.
    const GraphicsSupport sixel = SixelCells(9, 20);
    auto display = Start("xterm-256color", "truecolor", sixel);
    ASSERT_TRUE(display);
    term.Pump();
    const std::size_t before = term.output().size();
    m.vga.mode = 13;
    m.vga.width = 320;
    m.vga.height = 200;
    m.vga.pixels.assign(320 * 200, 7);
    MarkChanged(m);
    ASSERT_TRUE(term.WaitUntil([&] {
        m.pacer.Poll(*display, m, 0);
        return term.output().find("\x1b[1;5H\x1bP0;1;0q\"1;1;640;480", before) != std::string::npos;
    }));
    const std::string sent = term.output().substr(before);
    const std::size_t under = sent.find("\x1b[1;5H\x1bP0;1;0q\"1;1;648;480#0;2;0;0;0");
    ASSERT_NE(under, std::string::npos);
    EXPECT_LT(under, sent.find("\"1;1;640;480"));
    display->Shutdown();
}

// A picture's caption stands in the rows below it, with each symbols or sixel picture:
// a shorter caption leaves nothing of a longer one, and the rows go with the picture.
TEST_F(DisplayOnPty, CaptionRowsFollowThePictureAndGoWithIt) {
    const GraphicsSupport sixel = SixelCells(10, 20);
    GraphicsSupport symbols;
    symbols.protocol = GraphicsProtocol::Symbols;
    for (const GraphicsSupport& kind : {sixel, symbols}) {
        SCOPED_TRACE(kind.protocol == GraphicsProtocol::Sixel ? "sixel" : "symbols");
        auto display = Start("xterm-256color", "truecolor", kind);
        ASSERT_TRUE(display);
        m.vga.mode = 13;
        m.vga.width = 320;
        m.vga.height = 200;
        m.vga.pixels.assign(320 * 200, 9);
        m.vga.caption = {"Crop: a much longer first line than the next", "1 corner 1  Esc cancel"};
        MarkChanged(m);
        Show(*display);
        m.vga.caption = {"Crop: short", "1 corner 1  Esc cancel"};
        MarkChanged(m);
        Show(*display);
        auto trimmed = [&](int row) {
            std::string text = term.Row(row);
            text.erase(0, text.find_first_not_of(' '));
            text.erase(text.find_last_not_of(' ') + 1);
            return text;
        };
        EXPECT_EQ(trimmed(24), "Crop: short");
        EXPECT_EQ(trimmed(25), "1 corner 1  Esc cancel");
        EXPECT_EQ(term.Cell(24, static_cast<int>(term.Row(24).find('C')) + 1).fg, (Rgb{255, 255, 255}));
        m.vga.mode = 0;
        m.vga.caption.clear();
        Fill('t', 7, 0);
        Show(*display);
        EXPECT_EQ(term.Row(24), std::string(80, 't'));
        EXPECT_EQ(term.Row(25), std::string(80, 't'));
        display->Shutdown();
    }
}

TEST_F(DisplayOnPty, ALateAnswerToTheStartUpQuestionsNeverReachesTheKeys) {
    // The test reads the pty only after the display has started, so every answer of
    // the terminal comes after the wait: the display shows symbols and takes the
    // answer out of its input when it comes.
    auto display = Start("xterm-256color", "", std::nullopt);
    ASSERT_TRUE(display);
    EXPECT_EQ(display->graphics().protocol, GraphicsProtocol::Symbols);
    EXPECT_TRUE(display->graphics().asked);
    EXPECT_FALSE(display->graphics().answered);
    Fill(' ', 7, 0);
    Show(*display);  // libvterm reads the questions and answers the attributes
    term.Raw("y\x1b[A");
    EXPECT_EQ(NextKey(*display), "y");
    EXPECT_EQ(NextKey(*display), key::Up);
    EXPECT_EQ(NextKey(*display), "");
}

}  // namespace
}  // namespace zv::test

namespace zv::test {
namespace {

TEST_F(DisplayOnPty, SixelFollowsTheTerminalsAnswersOnTextAreaLimitsAndRegisters) {
    // A VTE-like terminal tells no cell size, only its text area (800 x 500 pixels
    // for 80 x 25 cells: 10 x 20 a cell); it shows sixel pictures of at most
    // 400 x 300 pixels in 16 registers. The answers are there before the questions.
    term.Raw("\x1b[4;500;800t\x1b[?1;0;16S\x1b[?2;0;400;300S\x1b[?62;4c");
    auto display = Start("xterm-256color", "", std::nullopt);
    ASSERT_TRUE(display);
    const GraphicsSupport& g = display->graphics();
    EXPECT_EQ(g.protocol, GraphicsProtocol::Sixel);
    EXPECT_EQ(g.cellWidth, 10);
    EXPECT_EQ(g.cellHeight, 20);
    EXPECT_EQ(g.colourRegisters, 16);
    EXPECT_EQ((std::array{g.sixelMaxWidth, g.sixelMaxHeight}), (std::array{400, 300}));

    m.vga.mode = 13;
    m.vga.width = 320;
    m.vga.height = 200;
    m.vga.pixels.assign(320 * 200, 0);
    for (std::size_t i = 0; i < m.vga.pixels.size(); ++i) m.vga.pixels[i] = static_cast<std::uint8_t>(i % 40);
    term.Pump();  // what the display wrote at its start
    const std::size_t before = term.output().size();
    MarkChanged(m);
    // Polled as a drawing polls, so the picture goes out while the test reads it.
    ASSERT_TRUE(term.WaitUntil([&] {
        for (std::uint32_t k = 0; k < kScreenRates.busyPollStep; ++k) m.pacer.Poll(*display, m, 0);
        return term.output().find("\x1b\\", before) != std::string::npos;
    }));
    const std::string sent = term.output().substr(before);
    // The raster attributes give the picture's size: within the limit, 4 : 3.
    const std::size_t raster = sent.find("q\"1;1;");
    ASSERT_NE(raster, std::string::npos);
    EXPECT_EQ(sent.substr(raster + 6, 8), "400;300#");
    // Registers 0-15 only.
    for (int c = 16; c < 256; ++c)
        EXPECT_EQ(sent.find("#" + std::to_string(c) + ";2;"), std::string::npos) << c;
    EXPECT_NE(sent.find("#15;2;"), std::string::npos);
    display->Shutdown();
}

}  // namespace
}  // namespace zv::test
