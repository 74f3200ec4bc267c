// SPDX-License-Identifier: MIT
#include "platform/window/window_display.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/keys.h"
#include "platform/machine.h"
#include "platform/picture_marks.h"
#include "platform/window/window_fit.h"

namespace zv {

namespace {

using namespace std::chrono_literals;

// The bell: a short square-wave tone, softened at both ends so it does not click.
constexpr int kToneRate = 22050;
constexpr int kToneHz = 800;
constexpr int kToneMs = 150;
constexpr auto kKeepAudio = 3s;  // the device stays open this long after a tone

std::vector<std::int16_t> Tone() {
    const int count = kToneRate * kToneMs / 1000, ramp = kToneRate / 200;
    std::vector<std::int16_t> samples(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const int edge = std::min({i, count - 1 - i, ramp});
        const double level = 6000.0 * edge / ramp;
        const bool high = (i * 2 * kToneHz / kToneRate) % 2 == 0;
        samples[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(high ? level : -level);
    }
    return samples;
}

// The SDL video drivers of the display servers the environment names, X11 first (a
// Wayland desktop runs X11 programs too), as SDL's list: "x11", "x11,wayland", ...
std::string DisplayServerDrivers() {
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v != nullptr && *v != '\0';
    };
    std::string drivers;
    if (set("DISPLAY")) drivers = "x11";
    if (set("WAYLAND_DISPLAY")) drivers += drivers.empty() ? "wayland" : ",wayland";
    return drivers;
}

}  // namespace

void WindowDisplay::WindowCloser::operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
void WindowDisplay::RendererCloser::operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
void WindowDisplay::TextureCloser::operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }

std::unique_ptr<WindowDisplay> WindowDisplay::Start(const WindowOptions& options, std::string* error) {
    std::unique_ptr<WindowDisplay> display(new WindowDisplay());  // private constructor
    if (!display->Begin(options, error)) return nullptr;
    return display;
}

bool WindowDisplay::Begin(const WindowOptions& options, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    std::optional<Font8x16> font = LoadHexFont(options.font, error);
    if (!font) return false;
    font_ = *font;

    // INT and TERM end the program at once, as they do with the terminal display; SDL
    // would otherwise turn them into a close, which a dialog can keep waiting.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Only a display server will do: without one SDL would fall back to a window kept
    // in memory, which nobody sees. The user's own choice of SDL driver stands.
    if (std::getenv("SDL_VIDEODRIVER") == nullptr) {
        const std::string drivers = DisplayServerDrivers();
        if (drivers.empty()) return fail("cannot open a window: no display server (DISPLAY is not set)");
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        const char* display = std::getenv("DISPLAY");
        return fail(std::string("cannot open a window") + (display ? std::string(" on ") + display : "") +
                    ": " + SDL_GetError());
    }
    active_ = true;
    // Without a display server SDL falls back to drivers that show nothing.
    if (const std::string_view d = SDL_GetCurrentVideoDriver(); d == "offscreen" || d == "dummy")
        return fail("cannot open a window: no display server answers");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");

    SDL_Rect usable{0, 0, kMonitorWidth, kMonitorHeight};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, kMonitorWidth, kMonitorHeight};
    const int scale = OpeningScale(usable.w, usable.h);
    window_.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   scale * kMonitorWidth, scale * kMonitorHeight,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN));
    if (!window_) return fail(std::string("cannot open a window: ") + SDL_GetError());
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, 0));
    if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!renderer_) return fail(std::string("cannot open a window: ") + SDL_GetError());
    // The smallest window in which every glyph of the text screen is whole: 640 x 480,
    // where a pixel of the 8 x 16 font is a pixel of the window. Set once the renderer
    // has made its window; a window manager that does not keep to it gets a picture
    // scaled down smoothly (ShowTexture).
    SDL_SetWindowMinimumSize(window_.get(), kMonitorWidth, kMonitorHeight);
    // Shown only now: a renderer may make the window anew for itself, and the user
    // should see one window, not two.
    SDL_ShowWindow(window_.get());
    SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
    SDL_RenderClear(renderer_.get());
    SDL_RenderPresent(renderer_.get());
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window_.get(), &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11)
        connection_ = ConnectionNumber(info.info.x11.display);
    return true;
}

WindowDisplay::~WindowDisplay() { Shutdown(); }

void WindowDisplay::Shutdown() {
    if (!active_) return;
    EndTone(true);
    texture_.reset();
    renderer_.reset();
    window_.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_Quit();
    active_ = false;
}

std::uint32_t WindowDisplay::windowId() const { return window_ ? SDL_GetWindowID(window_.get()) : 0; }

namespace {

// The sound libraries under SDL report a machine without a sound card on standard
// error, line after line, at the first tone: the window has no use for that (the bell
// is then silent), and it would land on the terminal the program was started from.
// Standard error points at nothing while the device is looked for.
class QuietStandardError {
   public:
    QuietStandardError() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int nothing = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && nothing >= 0) dup2(nothing, STDERR_FILENO);
        if (nothing >= 0) close(nothing);
    }
    ~QuietStandardError() {
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

   private:
    int saved_ = -1;
};

}  // namespace

void WindowDisplay::Beep() {
    // The bell rings once what is drawn is on the screen (at the next poll that finds
    // it presented): opening the sound device can take a tenth of a second, which
    // the picture the bell announces must not wait for.
    if (active_ && !audioFailed_) toneWanted_ = true;
}

void WindowDisplay::RingTone() {
    toneWanted_ = false;
    // The device is opened for the first tone and closed a little after the last, so
    // no audio thread runs while the program idles, and a batch that rings after every
    // file opens it once.
    if (audioDevice_ == 0) {
        QuietStandardError quiet;
        if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            audioFailed_ = true;
            return;
        }
        SDL_AudioSpec want{};
        want.freq = kToneRate;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = 512;
        audioDevice_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        if (audioDevice_ == 0) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            audioFailed_ = true;
            return;
        }
    }
    if (tone_.empty()) tone_ = Tone();
    SDL_ClearQueuedAudio(audioDevice_);
    SDL_QueueAudio(audioDevice_, tone_.data(), static_cast<Uint32>(tone_.size() * sizeof tone_[0]));
    SDL_PauseAudioDevice(audioDevice_, 0);
    toneEnd_ = Clock::now() + std::chrono::milliseconds(kToneMs + 100);
    unread_ = true;
}

void WindowDisplay::EndTone(bool now) {
    if (audioDevice_ == 0) return;
    if (!now && (Clock::now() < toneEnd_ + kKeepAudio || SDL_GetQueuedAudioSize(audioDevice_) > 0)) return;
    SDL_CloseAudioDevice(audioDevice_);
    audioDevice_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void WindowDisplay::Flush() {
    if (!active_) return;
    if (toneWanted_) RingTone();  // what was presented is on the screen
    ReadEvents();
}

namespace {

// The window's titles are UTF-8 (a folder's name, the dash of "Zorvane — ..."). SDL
// hands them to the window system through the C library's character set, which is
// made UTF-8 for that call alone: the keyboard's input method stays as it started.
void SetUtf8Title(SDL_Window* window, const std::string& title) {
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    const std::string was = current != nullptr ? current : "C";
    std::setlocale(LC_CTYPE, "C.UTF-8");
    SDL_SetWindowTitle(window, title.c_str());
    std::setlocale(LC_CTYPE, was.c_str());
}

}  // namespace

bool WindowDisplay::Present(const Machine& m) {
    if (!active_) return true;
    // The title names what the program is working on; while a picture has a caption
    // (the crop editor's state and keys) it is the caption, since the picture takes
    // the whole window.
    const std::string title = m.vga.mode != 0 && !m.vga.caption.empty() ? CaptionLine(m.vga)
                              : m.title.empty()                         ? std::string("Zorvane")
                                                                        : m.title;
    if (title != title_) {
        SetUtf8Title(window_.get(), title);
        title_ = title;
    }
    RenderScreen(m.text, m.vga, font_, frame_);
    if (!texture_ || frame_.width != textureWidth_ || frame_.height != textureHeight_) {
        texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                         frame_.width, frame_.height));
        textureWidth_ = frame_.width;
        textureHeight_ = frame_.height;
    }
    if (texture_) {
        SDL_UpdateTexture(texture_.get(), nullptr, frame_.pixels.data(),
                          frame_.width * static_cast<int>(sizeof(std::uint32_t)));
    }
    const std::vector<std::string> caption = m.vga.mode != 0 ? m.vga.caption : std::vector<std::string>{};
    if (caption != caption_) {
        caption_ = caption;
        captionTexture_.reset();
        if (!caption_.empty()) {
            RgbFrame text;
            RenderCaption(caption_, font_, text);
            captionTexture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGB888,
                                                    SDL_TEXTUREACCESS_STATIC, text.width, text.height));
            if (captionTexture_)
                SDL_UpdateTexture(captionTexture_.get(), nullptr, text.pixels.data(),
                                  text.width * static_cast<int>(sizeof(std::uint32_t)));
            captionWidth_ = text.width;
            captionHeight_ = text.height;
        }
    }
    ShowTexture();
    if (toneWanted_) RingTone();  // after the picture, which the sound device must not delay
    return true;
}

void WindowDisplay::ShowTexture() {
    repaint_ = false;
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &width, &height);
    const PictureArea area = FitPicture(width, height);
    SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
    SDL_RenderClear(renderer_.get());
    if (texture_) {
        // Larger than the picture, nearest neighbour keeps every pixel sharp; smaller,
        // it would drop whole rows and columns of the glyphs, where blending keeps
        // them legible.
        const bool smaller = area.width < textureWidth_ || area.height < textureHeight_;
        SDL_SetTextureScaleMode(texture_.get(), smaller ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        const SDL_Rect target{area.x, area.y, area.width, area.height};
        SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, &target);
    }
    if (captionTexture_) {
        if (const auto at = CaptionArea(area, width, height, captionWidth_, captionHeight_)) {
            const SDL_Rect target{at->x, at->y, at->width, at->height};
            SDL_RenderCopy(renderer_.get(), captionTexture_.get(), nullptr, &target);
        }
    }
    SDL_RenderPresent(renderer_.get());
    unread_ = true;
}

std::string WindowDisplay::PollInput(int waitMs) {
    if (!active_) return "";
    EndTone(false);
    if (waitMs <= 0) {
        ReadEvents();
        return TakeKey(false);
    }
    // SDL's wait reads the window's events itself before it sleeps: one look at the
    // window system per idle turn.
    std::string key = TakeKey(true);
    if (!key.empty()) return key;
    WaitForEvents(waitMs);
    return TakeKey(true);
}

std::optional<Display::Clock::time_point> WindowDisplay::Due() const {
    std::optional<Clock::time_point> due;
    auto until = [&](Clock::time_point t) { due = due ? std::min(*due, t) : t; };
    if (keys_.HoldsEscape()) until(keys_.EscapeRelease());
    if (audioDevice_ != 0) until(toneEnd_ + kKeepAudio);
    return due;
}

void WindowDisplay::WaitForEvents(int ms) {
    // The longest wait is one without limit.
    if (ms == kWaitForInput) ms = -1;
    if (connection_ < 0) {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, ms) == 1) {
            Handle(event);
            ReadEvents();
        }
        return;
    }
    // On X11 the wait is one poll of the connection. The events the window system has
    // sent are all read (and the requests made since sent) before it sleeps: SDL
    // reads the connection when it presents, so after a present it is asked once.
    if (unread_) {
        ReadEvents();
        unread_ = false;
        if (!keys_.Empty()) return;
    }
    pollfd fd{connection_, POLLIN, 0};
    if (poll(&fd, 1, ms) > 0) ReadEvents();
}

std::string WindowDisplay::TakeKey(bool mayWait) {
    std::string key = keys_.Take(Clock::now());
    if (key.empty() && mayWait && !closeKeys_.empty() && keys_.Empty()) {
        key = closeKeys_.front();
        closeKeys_.pop_front();
    }
    return key;
}

void WindowDisplay::ReadEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) == 1) Handle(event);
    unread_ = false;
}

void WindowDisplay::ToggleFullScreen() {
    const bool full = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    repaint_ = true;
    unread_ = true;
}

void WindowDisplay::Handle(const SDL_Event& event) {
    const Clock::time_point now = Clock::now();
    switch (event.type) {
        case SDL_QUIT:
            if (!closeRequested_) {
                closeRequested_ = true;
                closeKeys_ = {key::Esc, "Y"};
            }
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE: {
                    SDL_Event quit{};
                    quit.type = SDL_QUIT;
                    Handle(quit);
                    break;
                }
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    repaint_ = true;
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN: {
            const SDL_Keysym& k = event.key.keysym;
            dropDigitText_ = false;
            if ((k.mod & KMOD_ALT) && (k.sym == SDLK_RETURN || k.sym == SDLK_KP_ENTER)) {
                if (!event.key.repeat) ToggleFullScreen();
                break;
            }
            const std::string key = KeyFromKeyDown(k.sym, k.mod);
            if (IsAltDigit(k.sym, k.mod)) dropDigitText_ = true;
            if (!key.empty()) keys_.Push(key, now);
            break;
        }
        case SDL_TEXTINPUT: {
            if (dropDigitText_) {
                dropDigitText_ = false;
                break;
            }
            const std::string key = KeyFromText(event.text.text);
            if (!key.empty()) keys_.Push(key, now);
            break;
        }
        case SDL_MOUSEBUTTONDOWN: {
            if (event.button.button != SDL_BUTTON_LEFT) break;
            int width = 0, height = 0;
            SDL_GetWindowSize(window_.get(), &width, &height);
            const auto cell = CellUnder(FitPicture(width, height), event.button.x, event.button.y);
            if (!cell) break;
            const char kind = event.button.clicks >= 2 ? kMouseDoubleClick : kMouseClick;
            keys_.Push(MouseKey(kind, cell->row, cell->column), now);
            break;
        }
        case SDL_MOUSEWHEEL: {
            int notches = event.wheel.y;
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            for (int i = 0; i < std::abs(notches); ++i) keys_.Push(notches > 0 ? key::PgUp : key::PgDn, now);
            break;
        }
        default:
            break;
    }
}

}  // namespace zv

namespace zv {
bool ShowWindowMessage(const std::string& title, const std::string& text) {
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) == 0;
}
}  // namespace zv
