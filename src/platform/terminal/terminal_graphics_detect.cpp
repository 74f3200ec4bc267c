// SPDX-License-Identifier: MIT
#include "platform/terminal/terminal_graphics_detect.h"

#include <chafa.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "platform/terminal/terminal_output.h"

extern char** environ;

namespace zv {
namespace {

// Reads what arrives until the device attributes reply is in or the time is up.
void ReadAnswers(int inFd, std::chrono::milliseconds wait, TerminalAnswers& answers, std::string* typed) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + wait;
    std::string pending;
    while (!answers.attributes) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0) break;
        pollfd p{inFd, POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        char buffer[512];
        const ssize_t n = read(inFd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        pending.append(buffer, static_cast<std::size_t>(n));
        *typed += TakeReplies(pending, answers);
    }
    // What is left is the start of a reply that did not finish, or an Esc typed last.
    *typed += pending;
}

}  // namespace

std::vector<std::string> DisplayEnvironment(const std::string& term, const std::string& colourTerm) {
    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e) {
        const std::string_view v(*e);
        if (v.starts_with("TERM=") || v.starts_with("COLORTERM=")) continue;
        env.emplace_back(v);
    }
    env.push_back("TERM=" + term);
    if (!colourTerm.empty()) env.push_back("COLORTERM=" + colourTerm);
    return env;
}

namespace {

ChafaTermInfo* DetectTerm(const std::vector<std::string>& environment) {
    std::vector<gchar*> envp;
    for (const std::string& e : environment) envp.push_back(const_cast<gchar*>(e.c_str()));
    envp.push_back(nullptr);
    return chafa_term_db_detect(chafa_term_db_get_default(), envp.data());
}

}  // namespace

int ColoursFromEnvironment(const std::vector<std::string>& environment) {
    ChafaTermInfo* info = DetectTerm(environment);
    const int colours = chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_SET_COLOR_FGBG_DIRECT) ? 1 << 24
                        : chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_SET_COLOR_FGBG_256)  ? 256
                        : chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_SET_COLOR_FGBG_16)   ? 16
                                                                                             : 8;
    chafa_term_info_unref(info);
    return colours;
}

bool InsideMultiplexer(const std::vector<std::string>& environment) {
    for (const std::string& e : environment) {
        if (e.starts_with("TMUX=") || e.starts_with("STY=") || e.starts_with("TERM=screen") ||
            e.starts_with("TERM=tmux"))
            return true;
    }
    return false;
}

std::optional<GraphicsProtocol> ProtocolFromEnvironment(const std::vector<std::string>& environment) {
    ChafaTermInfo* info = DetectTerm(environment);
    std::optional<GraphicsProtocol> found;
    if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1)) {
        found = GraphicsProtocol::Kitty;
    } else if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_SIXELS)) {
        found = GraphicsProtocol::Sixel;
    }
    chafa_term_info_unref(info);
    return found;
}

GraphicsSupport DetectGraphics(const std::vector<std::string>& environment, int inFd, int outFd,
                               std::chrono::milliseconds wait, std::string* typed, TerminalAnswers* asked) {
    GraphicsSupport g;
    for (const std::string& e : environment)
        if (e == "TERM=linux") g.linuxConsole = true;

    // The cell size the window tells, also under TERM=linux inside another terminal,
    // so that symbol pictures keep their shape.
    winsize size{};
    if (ioctl(outFd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
        g.cellWidth = size.ws_xpixel / size.ws_col;
        g.cellHeight = size.ws_ypixel / size.ws_row;
    }
    if (g.linuxConsole) return g;  // the console shows no images and has its own answer

    const std::optional<GraphicsProtocol> known = ProtocolFromEnvironment(environment);
    bool pixelsKnown = g.cellWidth > 0 && g.cellHeight > 0;
    TerminalAnswers& answers = *asked;
    // Every terminal is asked, for its colour depth; a sixel terminal's limits and a
    // cell size the window does not tell come only from the answers too.
    WriteAll(outFd, TerminalQuestions(!InsideMultiplexer(environment)));
    g.asked = true;
    ReadAnswers(inFd, wait, answers, typed);
    g.answered = answers.attributes;
    if (!pixelsKnown) {
        g.cellWidth = answers.cellWidth;
        g.cellHeight = answers.cellHeight;
        // Where the cell size is not told, the text area's size is (VTE).
        if ((g.cellWidth <= 0 || g.cellHeight <= 0) && size.ws_col > 0 && size.ws_row > 0) {
            g.cellWidth = answers.textWidth / size.ws_col;
            g.cellHeight = answers.textHeight / size.ws_row;
        }
        pixelsKnown = g.cellWidth > 0 && g.cellHeight > 0;
    }
    if (answers.colourRegisters) g.colourRegisters = *answers.colourRegisters;
    g.sixelMaxWidth = answers.sixelMaxWidth;
    g.sixelMaxHeight = answers.sixelMaxHeight;
    // The database's word stands where it has one; the answers decide elsewhere.
    GraphicsProtocol protocol = known.value_or(answers.kitty   ? GraphicsProtocol::Kitty
                                               : answers.sixel ? GraphicsProtocol::Sixel
                                                               : GraphicsProtocol::Symbols);
    if (pixelsKnown) g.protocol = protocol;
    return g;
}

}  // namespace zv
