// SPDX-License-Identifier: MIT
#pragma once
// A window as Zorvane's display, through SDL2: the screen model drawn by
// frame_render.h into a texture of the mode's own size, shown in the 4:3 area that
// window_fit.h gives (whole multiples where the window allows, nearest-neighbour,
// black around), keys as window_keys.h makes them, clicks and double clicks on a text
// cell as mouse keys (platform/keys.h), the wheel as PgUp and PgDn. Alt+Enter switches
// between the window and the full screen. The bell is a short tone where there is
// an audio device, and silence where there is none.
//
// Timing is the pacer's (pacer.h). A poll that may wait sleeps in the window system's
// wait until an event comes or its limit has passed (with kWaitForInput, until an
// event comes); Due() tells the pacer when an Esc held back for its digit or the
// bell's device to be closed ends a wait.
//
// Closing the window asks the program to end: CloseRequested() turns true, and Esc,
// then Y, are handed out, each to a poll that may wait (never to one that a drawing
// loop makes, so a view that a conversion saves is drawn whole). A message or a view
// waiting for a key ends, a delete prompt is refused, and the command loop ends.
#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/window/font_hex.h"
#include "platform/window/frame_render.h"
#include "platform/window/window_keys.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace zv {

struct WindowOptions {
    std::filesystem::path font = kUnifontPath;
    std::string title = "Zorvane";
};

class WindowDisplay : public Display {
   public:
    // Loads the font and opens the window. Returns null, with the reason in *error,
    // when the font is missing or incomplete, or no window can be opened.
    static std::unique_ptr<WindowDisplay> Start(const WindowOptions& options, std::string* error);
    ~WindowDisplay() override;
    WindowDisplay(const WindowDisplay&) = delete;
    WindowDisplay& operator=(const WindowDisplay&) = delete;

    bool Present(const Machine& machine) override;
    bool NeedsPresent() const override { return repaint_; }
    // Reads the window's events, so the window keeps answering the window system while
    // a batch reads no keys.
    void Flush() override;
    std::string PollInput(int waitMs) override;
    std::optional<Clock::time_point> Due() const override;
    void Beep() override;
    void Shutdown() override;
    bool CloseRequested() const override { return closeRequested_; }

    // The window system's id of the window, for tools that find it.
    std::uint32_t windowId() const;

   private:
    WindowDisplay() = default;
    bool Begin(const WindowOptions& options, std::string* error);
    void ShowTexture();
    void ReadEvents();  // every event waiting now
    void WaitForEvents(int ms);
    void Handle(const SDL_Event& event);
    std::string TakeKey(bool mayWait);
    void ToggleFullScreen();
    void RingTone();  // opens the sound device when it is closed and plays the bell
    void EndTone(bool now);

    struct WindowCloser {
        void operator()(SDL_Window* w) const;
    };
    struct RendererCloser {
        void operator()(SDL_Renderer* r) const;
    };
    struct TextureCloser {
        void operator()(SDL_Texture* t) const;
    };
    bool active_ = false;
    std::unique_ptr<SDL_Window, WindowCloser> window_;
    std::unique_ptr<SDL_Renderer, RendererCloser> renderer_;
    std::unique_ptr<SDL_Texture, TextureCloser> texture_;
    // A picture's caption, shown below the picture where the window has room for it.
    std::unique_ptr<SDL_Texture, TextureCloser> captionTexture_;
    std::vector<std::string> caption_;
    int captionWidth_ = 0, captionHeight_ = 0;
    int textureWidth_ = 0, textureHeight_ = 0;
    Font8x16 font_;
    RgbFrame frame_;

    bool repaint_ = false;  // the window needs the picture again (exposed, resized)
    int connection_ = -1;   // the X11 connection, where the window is on one
    bool unread_ = true;    // events may wait unread in SDL's or the window system's queue

    KeyQueue keys_;
    bool dropDigitText_ = false;  // the text of an Alt+digit just taken as an F-key
    bool closeRequested_ = false;
    std::deque<std::string> closeKeys_;
    std::string title_;  // as the window shows it

    bool audioFailed_ = false;
    bool toneWanted_ = false;  // the bell rang; its tone waits for the picture to be presented
    std::uint32_t audioDevice_ = 0;
    std::vector<std::int16_t> tone_;  // the bell's samples, made at the first beep
    Clock::time_point toneEnd_{};
};

}  // namespace zv

namespace zv {
// A message in a box of the window system's own, for a program started without a
// terminal (from a desktop menu) that cannot open its window. False when even that
// cannot be shown.
bool ShowWindowMessage(const std::string& title, const std::string& text);
}  // namespace zv
