// SPDX-License-Identifier: MIT
#pragma once
// The terminal as Zorvane's display, through ncurses (wide characters).
//
// The text screen is drawn cell by cell, each byte as its code-page-437 glyph (so
// nothing from the screen model reaches the terminal raw), in the 16 VGA colours:
// exact where the terminal has 24-bit colour, else the standard terminal colours.
// Where the locale's character set is not UTF-8 the lines come from the terminal's
// line-drawing set and the rest is ASCII (terminal_glyphs.h). The 80 x 25 screen
// stands in the middle of a larger window; a window of 24 rows shows it without one
// blank row (terminal_text_layout.h); a window too small for that shows a request to
// enlarge it, which also says how to quit, and lets only Esc and Y through. At start-up
// a window smaller than 80 x 25 is asked once to become that size.
// Graphics modes go through PresentGraphics (terminal_graphics.h): sixel or kitty
// images where the terminal shows them (found at start-up, see
// terminal_graphics_detect.h), coloured symbols elsewhere.
//
// Keys: Esc followed at once by a digit 1-8 (within the Esc delay, which is also what
// Alt+digit sends) is F1-F8. Where the terminal reports the mouse, a click or double
// click on the text screen becomes a mouse key (keys.h) for the cell under it, and
// the wheel becomes PgUp and PgDn.
//
// Timing is the pacer's (pacer.h). A wait without limit sleeps in ppoll until input
// or a signal (a resize, a continue) arrives: an idle program makes no wake-ups at
// all. Images are written without waiting (terminal_output.h): while the terminal has
// not taken the last one, Present makes no new one and the drawing goes on; each
// look at input sends it as much more as it takes, and Flush the rest.
//
// The terminal is given back by Shutdown (also run by the destructor) and, through
// terminal_restore.h, by the handlers of INT, TERM, HUP, QUIT and TSTP. What those
// handlers write is prepared before the first change to the terminal.
#include <signal.h>
#include <termios.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/terminal/terminal_colours.h"
#include "platform/terminal/terminal_graphics.h"
#include "platform/terminal/terminal_output.h"
#include "platform/terminal/terminal_replies.h"
#include "platform/terminal/terminal_terminfo.h"
#include "platform/terminal/terminal_text_layout.h"
#include "platform/terminal/terminal_title.h"

struct screen;

namespace zv {

struct TerminalOptions {
    int inFd = 0;  // the terminal's input and output
    int outFd = 1;
    // The terminal type and the COLORTERM announcement; unset: from the environment,
    // where the terminal put them.
    std::optional<std::string> term;
    std::optional<std::string> colourTerm;
    // The signal handlers are process-wide; tests that run several displays in one
    // process leave them out.
    bool handleSignals = true;
    // How graphics are shown; unset: found out from the environment and by asking
    // the terminal, which is given `answerWait` to answer.
    std::optional<GraphicsSupport> graphics;
    std::chrono::milliseconds answerWait{300};
    // An answer that comes later is taken out of the input for this long.
    std::chrono::milliseconds lateAnswersFor{3000};
    // Whether the terminal shows Unicode; unset: from the locale's character set.
    std::optional<bool> unicode;
};

class TerminalDisplay : public Display {
   public:
    // Puts the terminal into screen mode. Returns null, with the reason in *error,
    // when the terminal cannot be used (not a terminal, unknown type).
    static std::unique_ptr<TerminalDisplay> Start(const TerminalOptions& options, std::string* error);
    ~TerminalDisplay() override;
    TerminalDisplay(const TerminalDisplay&) = delete;
    TerminalDisplay& operator=(const TerminalDisplay&) = delete;

    bool Present(const Machine& machine) override;
    bool NeedsPresent() const override { return repaint_; }
    void Flush() override;
    std::string PollInput(int waitMs) override;
    void Beep() override;
    void Shutdown() override;

    const TerminalColours& colours() const { return colours_; }
    // The terminal description in use: the terminal's own, or a direct-colour one
    // when the terminal announces 24-bit colour that its own description lacks.
    const std::string& terminalType() const { return type_; }
    const GraphicsSupport& graphics() const { return graphics_.support; }

   private:
    using Clock = std::chrono::steady_clock;
    enum class Shown { Nothing, Text, Graphics, Request };

    TerminalDisplay();
    // Start-up, in order (terminal_display.cpp).
    bool Begin(const TerminalOptions& options, std::string* error);
    bool CheckTerminal(const TerminalOptions& options, std::string* term, TerminfoEntry* own,
                       std::string* why);
    bool OpenTerminal(const TerminalOptions& options, std::string* why);
    void HandleSignals();
    void PrepareRestoreFromDescription();  // before the library starts
    TerminalAnswers AskTheTerminal(const TerminalOptions& options,
                                   const std::vector<std::string>& environment);
    bool StartLibrary(std::string* why);
    void TakeResizesOnlyWhileWaiting();
    void AskForTheScreenSize();

    // Presenting (terminal_display_present.cpp).
    void LeaveGraphics();
    void PresentText(const Machine& m, int rows, int columns);
    void PresentRequest(int rows, int columns);
    void MakeGlyphs(bool unicode);
    void CaptureLibraryOutput();
    std::string LibraryOutput();  // what the library wrote since it was last asked
    void TakeLibraryOutput();     // ... queued for the terminal
    void ReleaseLibraryOutput();

    // Input (terminal_display_keys.cpp).
    // After an Esc read while a late answer may come: the answer taken out, or the
    // key and what followed it queued as keys.
    std::string AfterEscape();
    std::string ReadKey(int waitMs);
    // One key event of the terminal library: OK, KEY_CODE_YES or ERR. With waitMs
    // kWaitForInput it waits until input or a signal arrives, with no timer.
    int ReadEvent(int waitMs, wint_t* ch);
    int GetEvent(wint_t* ch);  // the same without waiting
    std::string KeyFromEvent(int got, wint_t ch);
    std::string AfterPlainEscape();
    std::string MouseEvents();
    std::string MouseKeyOf(unsigned long buttons, int y, int x);
    void StartMouse();

    void PrepareRestore(int rows);
    std::string ClearOnLeaving() const;
    void FollowWindowSize();
    void AfterContinue();

    struct ScreenCloser {
        void operator()(screen* s) const;
    };
    struct FileCloser {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, FileCloser> in_, out_;
    std::unique_ptr<screen, ScreenCloser> screen_;
    int inFd_ = -1, outFd_ = -1;  // the library's; its output goes to memory once started
    int ttyFd_ = -1;              // the terminal itself
    bool captured_ = false;       // the library writes into memory
    termios shellModes_{};        // as the program found the terminal
    termios screenModes_{};       // as the screen runs it
    bool signals_ = false;
    bool active_ = false;
    bool unicode_ = true;  // the terminal's characters are UTF-8
    std::string type_;
    TerminalColours colours_;

    bool repaint_ = true;  // the next present repaints the whole terminal
    Shown shown_ = Shown::Nothing;
    int shownRows_ = 0, shownColumns_ = 0;
    int timeoutMs_ = -2;                // the input timeout last set
    bool libraryMayHoldInput_ = false;  // the last read gave a key: more may be buffered
    std::optional<TextLayout> layout_;  // where the text screen stands, while shown
    struct Glyphs;                      // each code-page-437 byte as the terminal shows it
    std::unique_ptr<Glyphs> glyphs_;
    bool mouse_ = false;
    std::string mouseOn_;   // what asks the terminal for mouse reports
    std::string mouseOff_;  // what turns them off again
    std::string sizeBack_;  // what asks the window back to the size it had, if it was asked to grow
    Clock::time_point lastClick_{};
    int lastClickRow_ = -1, lastClickColumn_ = -1;
    sigset_t waitMask_{};  // the signal mask while waiting for input
    bool masked_ = false;  // resize and continue are blocked outside the waits

    GraphicsScreen graphics_;
    std::unique_ptr<RawOutput> raw_;
    // A late answer to the start-up questions is taken out of the input until it has
    // come or the drain ends.
    bool draining_ = false;
    Clock::time_point drainEnd_{};
    TerminalAnswers lateAnswers_;
    std::deque<std::string> keys_;  // read ahead, handed out first
    TerminalTitle title_;
};

}  // namespace zv
