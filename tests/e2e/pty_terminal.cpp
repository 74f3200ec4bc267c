// SPDX-License-Identifier: MIT
#include "pty_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "platform/cp437.h"

namespace zv::test {

namespace {

using Clock = std::chrono::steady_clock;

// Writes all the bytes, going on after partial writes. An error other than EINTR or EAGAIN drops
// the rest without a report.
void WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        // The master is non-blocking, so a full pty buffer shows up here as EAGAIN; the pause
        // gives the reader time to empty it.
        if (n < 0 && errno == EAGAIN) {
            std::this_thread::sleep_for(std::chrono::milliseconds{1});
            continue;
        }
        if (n <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

// An erased cell reads back with no character: it shows as a blank.
std::string CellText(const VTermScreenCell& cell) {
    std::string text;
    // A cell may hold a base character with combining ones. The list ends at a zero or, when full,
    // at the array's end.
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i)
        AppendUtf8(text, static_cast<char32_t>(cell.chars[i]));
    if (text.empty()) text.push_back(' ');
    return text;
}

// Exit status 3 gives 3, an end by SIGTERM (15) gives 143. An exit with status 143 looks the same,
// which is why endedBySignal_ is kept apart.
int DecodeStatus(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

}  // namespace

Rgb VgaColour(int vga) {
    static const Rgb kColours[16] = {
        {0, 0, 0},     {0, 0, 170},     {0, 170, 0},    {0, 170, 170},   {170, 0, 0},   {170, 0, 170},
        {170, 85, 0},  {170, 170, 170}, {85, 85, 85},   {85, 85, 255},   {85, 255, 85}, {85, 255, 255},
        {255, 85, 85}, {255, 85, 255},  {255, 255, 85}, {255, 255, 255},
    };
    return kColours[vga & 15];
}

// VGA has blue in bit 0 and red in bit 2, ANSI the reverse, so these two bits swap while green and
// brightness stay: 1 becomes 4, 9 becomes 12.
int AnsiIndex(int vga) { return (vga & 8) | ((vga & 1) << 2) | (vga & 2) | ((vga & 4) >> 2); }

PtyTerminal::PtyTerminal(int rows, int columns) : rows_(rows), columns_(columns) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) throw std::runtime_error("openpty failed");
    // Non-blocking, so that a read with nothing left returns instead of hanging the test.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    fcntl(master_, F_SETFD, FD_CLOEXEC);

    vt_ = vterm_new(rows, columns);
    vterm_set_utf8(vt_, 1);
    vterm_output_set_callback(vt_, &PtyTerminal::OnOutput, this);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_enable_altscreen(screen_, 1);
    // libvterm keeps the pointer to this table, not a copy, so the table is a member that lives as
    // long as vt_.
    callbacks_.settermprop = &PtyTerminal::OnProp;
    callbacks_.bell = &PtyTerminal::OnBell;
    vterm_screen_set_callbacks(screen_, &callbacks_, this);
    vterm_screen_reset(screen_, 1);

    // The palette of a terminal set up with the VGA colours, so that a program using
    // the 16 standard colours shows the colours it means.
    VTermState* state = vterm_obtain_state(vt_);
    for (int vga = 0; vga < 16; ++vga) {
        Rgb c = VgaColour(vga);
        VTermColor col;
        vterm_color_rgb(&col, c.r, c.g, c.b);
        // Each colour is stored where a program asks for it: VGA 4 (170, 0, 0) goes to ANSI entry
        // 1.
        vterm_state_set_palette_color(state, AnsiIndex(vga), &col);
    }
}

PtyTerminal::~PtyTerminal() {
    // Once exit_ is set the child has been reaped and its process id may belong to another
    // process, so it is not signalled.
    if (pid_ > 0 && !exit_) {
        if (programPid_ != pid_) kill(programPid_, SIGKILL);
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    vterm_free(vt_);
    close(master_);
    close(slave_);
}

void PtyTerminal::Spawn(const Launch& launch) {
    std::vector<char*> args, envp;
    for (const std::string& a : launch.argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const std::string& e : launch.env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    const bool jobControl = launch.jobControl;

    // Runs only in a child and does not return. Failed preparations exit with 126, a failed execve
    // with 127.
    auto exec = [&] {
        if (chdir(launch.folder.c_str()) != 0) _exit(126);
        // The group changes first: after setuid the process is no longer root and could not change
        // it. Without root the requested user is ignored.
        if (launch.user && getuid() == 0 && (setgid(*launch.user) != 0 || setuid(*launch.user) != 0))
            _exit(126);
        // Signals the test runner ignores must not stay ignored in the program.
        for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGTTOU, SIGTTIN, SIGPIPE})
            signal(sig, SIG_DFL);
        execve(args[0], args.data(), envp.data());
        _exit(127);
    };

    int ready[2] = {-1, -1};
    if (jobControl && pipe(ready) != 0) throw std::runtime_error("pipe failed");
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        // Only a session leader without a controlling terminal can take one, so setsid has to come
        // before TIOCSCTTY.
        setsid();
        ioctl(slave_, TIOCSCTTY, 0);
        dup2(slave_, 0);
        dup2(slave_, 1);
        dup2(slave_, 2);
        if (slave_ > 2) close(slave_);
        if (!jobControl) exec();
        // The stand-in shell: the program as a foreground job of its own.
        pid_t job = fork();
        if (job == 0) {
            setpgid(0, 0);
            char go = 0;
            // With its own write end closed, the job sees end of file, not an endless wait, if the
            // shell goes away before sending the byte.
            close(ready[1]);
            if (read(ready[0], &go, 1) != 1) _exit(125);  // wait until it is in the foreground
            exec();
        }
        // Parent and job both set the group, so it exists whichever of them runs first and
        // tcsetpgrp can name it.
        setpgid(job, job);
        // Having handed the terminal over, the shell is a background process, and its later
        // tcsetpgrp calls would stop it if SIGTTOU were not ignored.
        signal(SIGTTOU, SIG_IGN);
        tcsetpgrp(0, job);
        // As a shell does: a stopped job loses the terminal, and fg (here SIGUSR1
        // from the test) gives it back and continues the job.
        static volatile sig_atomic_t foreground = 0;
        // sa_flags stays 0, without SA_RESTART, so the signal makes waitpid return EINTR and the
        // loop gets to look at `foreground`.
        struct sigaction fg {};
        fg.sa_handler = [](int) { foreground = 1; };
        sigaction(SIGUSR1, &fg, nullptr);
        close(ready[0]);
        if (write(ready[1], "g", 1) != 1) _exit(125);
        for (;;) {
            int status = 0;
            const pid_t got = waitpid(job, &status, WUNTRACED);
            if (got < 0 && errno == EINTR) {
                if (foreground) {
                    foreground = 0;
                    tcsetpgrp(0, job);
                    kill(-job, SIGCONT);
                }
                continue;
            }
            if (got != job) _exit(125);
            if (WIFEXITED(status)) _exit(WEXITSTATUS(status));
            // The shell passes a signal on as an exit status, SIGKILL as 137. WaitExit therefore
            // gives the same number as without job control, but EndedBySignal stays false.
            if (WIFSIGNALED(status)) _exit(128 + WTERMSIG(status));
            if (WIFSTOPPED(status)) tcsetpgrp(0, getpgrp());
        }
    }
    programPid_ = pid_;
    if (jobControl) {
        close(ready[0]);
        close(ready[1]);
        // The job's process group becomes the terminal's foreground group.
        WaitUntil([&] {
            pid_t group = tcgetpgrp(master_);
            // Until the hand-over the foreground group is the shell's own, pid_. The new group's
            // number is also the job's process id, as the job leads it.
            if (group > 0 && group != pid_) programPid_ = group;
            return programPid_ != pid_;
        });
    }
}

bool PtyTerminal::ProgramInForeground() const { return tcgetpgrp(master_) == programPid_; }

bool PtyTerminal::Stopped() const {
    std::ifstream stat("/proc/" + std::to_string(programPid_) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The line reads like "42 (my prog) T 1". The name may itself contain spaces and brackets, so
    // the last ')' is sought and the state stands two places after it. A process that is gone
    // leaves the line empty and gives false.
    std::size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'T';
}

void PtyTerminal::Show(std::string_view bytes) {
    output_.append(bytes);
    // Parsing can make libvterm answer a query at once through OnOutput, which writes to the
    // master. Bytes passed to Show directly enter output_ but are not counted in received_.
    vterm_input_write(vt_, bytes.data(), bytes.size());
    vterm_screen_flush_damage(screen_);
}

void PtyTerminal::Pump(std::chrono::milliseconds wait) {
    pollfd p{master_, POLLIN, 0};
    int timeout = static_cast<int>(wait.count());
    char buffer[65536];
    while (poll(&p, 1, timeout) > 0 && (p.revents & POLLIN)) {
        ssize_t n = read(master_, buffer, sizeof buffer);
        if (n <= 0) break;
        received_ += static_cast<std::size_t>(n);
        Show(std::string_view(buffer, static_cast<std::size_t>(n)));
        // Only the first poll waits; after that the loop takes just what is already there.
        timeout = 0;
    }
    if (pid_ > 0 && !exit_) {
        int status = 0;
        // WNOHANG keeps Pump from waiting for a running child. Setting exit_ also ends these
        // calls, since a child can be reaped only once.
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            exit_ = DecodeStatus(status);
            endedBySignal_ = WIFSIGNALED(status);
        }
    }
}

bool PtyTerminal::WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds deadline) {
    auto end = Clock::now() + deadline;
    for (;;) {
        Pump();
        // Tested after a pump and before the deadline check, so even a deadline of zero gets one
        // try. The 20 ms pump below returns early when output comes.
        if (condition()) return true;
        if (Clock::now() >= end) return false;
        Pump(std::chrono::milliseconds{20});
    }
}

bool PtyTerminal::WaitForText(std::string_view text, std::chrono::milliseconds deadline) {
    return WaitUntil([&] { return Contains(text); }, deadline);
}

void PtyTerminal::Settle(std::chrono::milliseconds quiet) {
    pollfd p{master_, POLLIN, 0};
    char buffer[65536];
    // Each chunk starts the quiet period again and there is no overall limit, so this is for
    // programs that fall silent. It does not look for the child's exit.
    while (poll(&p, 1, static_cast<int>(quiet.count())) > 0 && (p.revents & POLLIN)) {
        ssize_t n = read(master_, buffer, sizeof buffer);
        if (n <= 0) break;
        received_ += static_cast<std::size_t>(n);
        Show(std::string_view(buffer, static_cast<std::size_t>(n)));
    }
}

void PtyTerminal::Key(VTermKey key, VTermModifier mod) { vterm_keyboard_key(vt_, key, mod); }
void PtyTerminal::Char(std::uint32_t ch, VTermModifier mod) { vterm_keyboard_unichar(vt_, ch, mod); }
void PtyTerminal::Raw(std::string_view bytes) { WriteAll(master_, bytes); }

std::string PtyTerminal::WouldSend(VTermKey key) {
    std::string sent;
    // While capture_ is set, OnOutput appends here instead of writing to the pty. It must be
    // cleared before return, as it points to a local.
    capture_ = &sent;
    vterm_keyboard_key(vt_, key, VTERM_MOD_NONE);
    capture_ = nullptr;
    return sent;
}

void PtyTerminal::Resize(int rows, int columns) {
    rows_ = rows;
    columns_ = columns;
    // The emulator changes size first, because the ioctl makes the kernel send SIGWINCH and the
    // redraw that follows must meet the new size.
    vterm_set_size(vt_, rows, columns);
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ioctl(master_, TIOCSWINSZ, &size);
}

void PtyTerminal::Signal(int sig) {
    if (programPid_ > 0) kill(programPid_, sig);
}

void PtyTerminal::ContinueInForeground() {
    if (pid_ > 0) kill(pid_, SIGUSR1);
}

void PtyTerminal::Click(int row, int column) {
    // libvterm counts cells from 0, callers from 1.
    vterm_mouse_move(vt_, row - 1, column - 1, VTERM_MOD_NONE);
    vterm_mouse_button(vt_, 1, true, VTERM_MOD_NONE);
    vterm_mouse_button(vt_, 1, false, VTERM_MOD_NONE);
}

void PtyTerminal::Wheel(int row, int column, bool down) {
    vterm_mouse_move(vt_, row - 1, column - 1, VTERM_MOD_NONE);
    // Buttons 4 and 5 are the wheel turned up and down; a turn has no release.
    vterm_mouse_button(vt_, down ? 5 : 4, true, VTERM_MOD_NONE);
}

std::optional<int> PtyTerminal::WaitExit(std::chrono::milliseconds deadline) {
    WaitUntil([&] { return exit_.has_value(); }, deadline);
    // Pump reads before it checks for the exit, so output written between the two may still be
    // waiting; this collects it.
    Settle(std::chrono::milliseconds{50});
    return exit_;
}

std::string PtyTerminal::Row(int row) const {
    std::string text;
    for (int c = 0; c < columns_; ++c) {
        VTermScreenCell cell{};
        vterm_screen_get_cell(screen_, VTermPos{row - 1, c}, &cell);
        text += CellText(cell);
        // A wide glyph also covers the next cell, which must add no text. Such a row has fewer
        // characters than columns.
        if (cell.width > 1) c += cell.width - 1;
    }
    return text;
}

std::string PtyTerminal::Text(int row, int column, int length) const {
    std::string text;
    // Cut off at the right edge: column 78 with length 5 on 80 columns reads cells 78 to 80.
    for (int c = column; c < column + length && c <= columns_; ++c) text += Cell(row, c).text;
    return text;
}

std::string PtyTerminal::Screen() const {
    std::string all;
    for (int r = 1; r <= rows_; ++r) {
        all += Row(r);
        all += '\n';
    }
    return all;
}

// Rows are joined by newlines, so text that wraps onto the next row is not found as one piece.
bool PtyTerminal::Contains(std::string_view text) const { return Screen().find(text) != std::string::npos; }

CellLook PtyTerminal::Cell(int row, int column) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
    CellLook look;
    look.text = CellText(cell);
    look.bold = cell.attrs.bold;
    look.reverse = cell.attrs.reverse;
    look.fgDefault = VTERM_COLOR_IS_DEFAULT_FG(&cell.fg);
    look.bgDefault = VTERM_COLOR_IS_DEFAULT_BG(&cell.bg);
    if (VTERM_COLOR_IS_INDEXED(&cell.fg)) look.fgIndex = cell.fg.indexed.idx;
    if (VTERM_COLOR_IS_INDEXED(&cell.bg)) look.bgIndex = cell.bg.indexed.idx;
    // The conversion overwrites its argument, so it works on copies, after the palette indexes
    // have been read.
    VTermColor fg = cell.fg, bg = cell.bg;
    vterm_screen_convert_color_to_rgb(screen_, &fg);
    vterm_screen_convert_color_to_rgb(screen_, &bg);
    look.fg = {fg.rgb.red, fg.rgb.green, fg.rgb.blue};
    look.bg = {bg.rgb.red, bg.rgb.green, bg.rgb.blue};
    return look;
}

termios PtyTerminal::Modes() const {
    termios t{};
    tcgetattr(slave_, &t);
    return t;
}

void PtyTerminal::OnOutput(const char* bytes, std::size_t length, void* self) {
    auto* t = static_cast<PtyTerminal*>(self);
    if (t->capture_) {
        t->capture_->append(bytes, length);
    } else {
        WriteAll(t->master_, std::string_view(bytes, length));
    }
}

int PtyTerminal::OnProp(VTermProp prop, VTermValue* value, void* self) {
    auto* t = static_cast<PtyTerminal*>(self);
    if (prop == VTERM_PROP_CURSORVISIBLE) t->cursorVisible_ = value->boolean;
    if (prop == VTERM_PROP_ALTSCREEN) t->altScreen_ = value->boolean;
    return 1;
}

int PtyTerminal::OnBell(void* self) {
    ++static_cast<PtyTerminal*>(self)->bells_;
    return 1;
}

}  // namespace zv::test
