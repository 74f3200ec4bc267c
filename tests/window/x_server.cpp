// SPDX-License-Identifier: MIT
#include "x_server.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <thread>

extern char** environ;

namespace zv::test {
namespace {

bool Executable(const char* path) { return access(path, X_OK) == 0; }

// A window the tests look at can go while they look (SDL makes and drops helper
// windows as it starts): such a request fails and the search goes on, where Xlib's
// own handler would end the test program.
int IgnoreXError(::Display*, XErrorEvent*) { return 0; }

}  // namespace

bool XServer::Start(int width, int height) {
    if (!Executable("/usr/bin/Xvfb")) {
        whyNot_ = "Xvfb is not installed (Debian's xvfb package; scripts/setup.sh installs it)";
        return false;
    }
    int fds[2];
    if (pipe(fds) != 0) {
        whyNot_ = "no pipe";
        return false;
    }
    // Xvfb writes the display number it found free to -displayfd.
    const std::string fd = std::to_string(fds[1]);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    std::vector<std::string> args = {"Xvfb", "-displayfd", fd,    "-screen", "0",
                                     screen, "-nolisten",  "tcp", "-noreset"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int failed = posix_spawn(&pid_, "/usr/bin/Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (failed != 0) {
        close(fds[0]);
        pid_ = -1;
        whyNot_ = std::string("Xvfb cannot be started: ") + std::strerror(failed);
        return false;
    }
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < end && poll(&p, 1, 200) >= 0) {
        char c = 0;
        if ((p.revents & (POLLIN | POLLHUP)) == 0) continue;
        if (read(fds[0], &c, 1) != 1 || c == '\n') break;
        number.push_back(c);
    }
    close(fds[0]);
    if (number.empty()) {
        whyNot_ = "Xvfb started but gave no display number";
        return false;
    }
    name_ = ":" + number;
    XSetErrorHandler(IgnoreXError);
    x_ = XOpenDisplay(name_.c_str());
    if (x_ == nullptr) {
        whyNot_ = "Xvfb runs on " + name_ + " but cannot be reached";
        return false;
    }
    return true;
}

XServer::~XServer() {
    if (x_ != nullptr) XCloseDisplay(x_);
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

unsigned long FindWindow(::Display* x, const std::string& title, std::chrono::milliseconds wait) {
    const auto end = std::chrono::steady_clock::now() + wait;
    do {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        Window found = 0;
        if (XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count) != 0) {
            for (unsigned int i = 0; i < count && found == 0; ++i) {
                // The name's bytes whatever their encoding (the program's are UTF-8).
                XTextProperty name{};
                XWindowAttributes a;
                if (XGetWMName(x, children[i], &name) != 0 && name.value != nullptr) {
                    const std::string_view text(reinterpret_cast<const char*>(name.value), name.nitems);
                    if (text.starts_with(title) && XGetWindowAttributes(x, children[i], &a) != 0 &&
                        a.map_state == IsViewable)
                        found = children[i];
                    XFree(name.value);
                }
            }
            if (children != nullptr) XFree(children);
        }
        if (found != 0) return found;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < end);
    return 0;
}

std::optional<Grab> GrabWindow(::Display* x, unsigned long window) {
    XSync(x, False);
    XWindowAttributes a;
    if (XGetWindowAttributes(x, window, &a) == 0) return std::nullopt;
    XImage* image = XGetImage(x, window, 0, 0, static_cast<unsigned>(a.width),
                              static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
    if (image == nullptr) return std::nullopt;
    Grab g;
    g.width = a.width;
    g.height = a.height;
    g.pixels.resize(static_cast<std::size_t>(a.width) * static_cast<std::size_t>(a.height));
    for (int y = 0; y < a.height; ++y)
        for (int x0 = 0; x0 < a.width; ++x0)
            g.pixels[static_cast<std::size_t>(y * a.width + x0)] =
                static_cast<std::uint32_t>(XGetPixel(image, x0, y)) & 0xFFFFFFu;
    XDestroyImage(image);
    return g;
}

void AskToClose(::Display* x, unsigned long window) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(x, window, False, NoEventMask, &e);
    XFlush(x);
}

bool XdoTool(const XServer& server, const std::vector<std::string>& args) {
    std::vector<std::string> all = {"xdotool"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string display = "DISPLAY=" + server.name();
    std::vector<char*> env = {const_cast<char*>(display.c_str()), const_cast<char*>("PATH=/usr/bin:/bin"),
                              nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, "/usr/bin/xdotool", nullptr, nullptr, argv.data(), env.data()) != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::optional<std::pair<int, int>> MinimumSize(::Display* x, unsigned long window) {
    XSizeHints hints{};
    long supplied = 0;
    if (XGetWMNormalHints(x, window, &hints, &supplied) == 0 || !(hints.flags & PMinSize))
        return std::nullopt;
    return std::pair{hints.min_width, hints.min_height};
}

}  // namespace zv::test
