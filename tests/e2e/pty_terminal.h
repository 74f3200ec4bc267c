// SPDX-License-Identifier: MIT
#pragma once
// A real terminal for tests: a pseudo-terminal whose output is read by libvterm.
//
// The program under test (a child process, or a display in this process) writes to
// the pty's slave side; the harness reads the master side into libvterm and reads
// the emulated screen back as text and colours. Keys are sent through libvterm, so
// they are the bytes a terminal sends in the program's current keypad mode, and
// libvterm's own replies (device attributes and the like) go back to the program.
// Nothing here sleeps for a fixed time: every wait is for an expected screen or
// exit, with a generous deadline.
#include <sys/types.h>
#include <termios.h>
#include <vterm.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zv::test {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// The 16 VGA colours in 8-bit form, VGA order (1 blue, 4 red, ...).
Rgb VgaColour(int vga);
// The ANSI palette index that names VGA colour `vga`.
int AnsiIndex(int vga);

struct CellLook {
    std::string text;                     // the glyph as UTF-8; " " for an erased cell
    Rgb fg, bg;                           // as shown (palette colours looked up)
    std::optional<int> fgIndex, bgIndex;  // set when the program sent a palette colour
    bool fgDefault = false, bgDefault = false;
    bool bold = false, reverse = false;
};

class PtyTerminal {
   public:
    static constexpr std::chrono::milliseconds kDeadline{15000};

    PtyTerminal(int rows, int columns);
    ~PtyTerminal();
    PtyTerminal(const PtyTerminal&) = delete;
    PtyTerminal& operator=(const PtyTerminal&) = delete;

    struct Launch {
        std::vector<std::string> argv;
        std::string folder;            // the working folder
        std::vector<std::string> env;  // the whole environment, NAME=value
        // The program runs as a job in its own process group, in the foreground,
        // under a small stand-in for a shell, so that stopping it works as it does at
        // a prompt (a session leader alone would ignore a stop from the terminal).
        bool jobControl = false;
        // Run as this user (when started as root), so that file permissions hold.
        std::optional<uid_t> user;
    };
    // Starts a program on the pty, its controlling terminal.
    void Spawn(const Launch& launch);
    // The slave side, for a display started in this process.
    int slave() const { return slave_; }
    pid_t pid() const { return programPid_; }  // the program itself

    // Shows bytes on the emulated screen as if they had come from the program.
    void Show(std::string_view bytes);
    // Reads whatever the program wrote, waiting up to `wait` for the first byte.
    void Pump(std::chrono::milliseconds wait = std::chrono::milliseconds{0});
    // Pumps until the condition holds; false after the deadline.
    bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds deadline = kDeadline);
    bool WaitForText(std::string_view text, std::chrono::milliseconds deadline = kDeadline);
    // Waits until no output has arrived for `quiet`.
    void Settle(std::chrono::milliseconds quiet = std::chrono::milliseconds{150});

    void Key(VTermKey key, VTermModifier mod = VTERM_MOD_NONE);
    void Char(std::uint32_t ch, VTermModifier mod = VTERM_MOD_NONE);
    void Raw(std::string_view bytes);  // bytes typed as they are
    // What libvterm would send for a key now, without sending it.
    std::string WouldSend(VTermKey key);

    void Resize(int rows, int columns);
    void Signal(int sig);  // to the program
    // Under the stand-in shell (jobControl): the stopped job made the terminal's
    // foreground again and continued, as the shell's fg does.
    void ContinueInForeground();
    // The mouse as libvterm reports it in the program's mouse mode: the button
    // pressed and let go on the cell (numbered from 1), or the wheel turned there.
    void Click(int row, int column);
    void Wheel(int row, int column, bool down);
    bool Stopped() const;  // the program is stopped (job control)
    // With job control: the program's job is the terminal's foreground group (the
    // shell takes the terminal back once it has seen the job stop).
    bool ProgramInForeground() const;
    // The child's exit: its exit status, or 128 + the signal that ended it; none
    // when it is still running at the deadline.
    std::optional<int> WaitExit(std::chrono::milliseconds deadline = kDeadline);
    // The child ended by a signal, as its parent sees it (not by an exit status).
    bool EndedBySignal() const { return endedBySignal_; }

    int rows() const { return rows_; }
    int columns() const { return columns_; }
    std::string Row(int row) const;                           // UTF-8 text of a row, numbered from 1
    std::string Text(int row, int column, int length) const;  // of `length` cells
    std::string Screen() const;                               // every row, one per line
    bool Contains(std::string_view text) const;
    CellLook Cell(int row, int column) const;  // numbered from 1
    bool cursorVisible() const { return cursorVisible_; }
    bool altScreen() const { return altScreen_; }
    int bells() const { return bells_; }
    std::size_t received() const { return received_; }     // bytes read from the program so far
    const std::string& output() const { return output_; }  // every one of those bytes
    termios Modes() const;                                 // the pty's terminal modes now

   private:
    static void OnOutput(const char* bytes, std::size_t length, void* self);
    static int OnProp(VTermProp prop, VTermValue* value, void* self);
    static int OnBell(void* self);

    int rows_, columns_;
    int master_ = -1, slave_ = -1;
    pid_t pid_ = -1;  // our child: the program, or the stand-in shell
    pid_t programPid_ = -1;
    std::optional<int> exit_;
    bool endedBySignal_ = false;
    VTerm* vt_ = nullptr;
    VTermScreen* screen_ = nullptr;
    VTermScreenCallbacks callbacks_{};
    bool cursorVisible_ = true;
    bool altScreen_ = false;
    int bells_ = 0;
    std::size_t received_ = 0;
    std::string output_;
    std::string* capture_ = nullptr;  // WouldSend collects here instead of sending
};

}  // namespace zv::test
