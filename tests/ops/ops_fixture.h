// SPDX-License-Identifier: MIT
#pragma once
// A session in a fresh temporary folder on the headless display, for the operation
// tests, with the pictures and files of support/picture_files.h.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "image/bmp_reader.h"
#include "image/formats.h"
#include "image/tga_reader.h"
#include "platform/headless_display.h"
#include "platform/keys.h"
#include "platform/text_screen.h"
#include "records/session.h"
#include "support/picture_files.h"
#include "ui/file_page.h"
#include "ui/main_screen.h"

namespace zv::test {

namespace fs = std::filesystem;

inline void WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<std::uint8_t> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The headless display, with a look at the machine each time it hands out a key.
class RecordingDisplay : public HeadlessDisplay {
   public:
    std::string Poll(const Machine& machine, int waitMs) override {
        std::string k = HeadlessDisplay::Poll(machine, waitMs);
        if (!k.empty() && onKey) onKey(machine, k);
        return k;
    }
    bool Present(const Machine& machine) override {
        machine_ = &machine;
        return HeadlessDisplay::Present(machine);
    }
    void Flush() override {
        HeadlessDisplay::Flush();
        if (onFlush && machine_ != nullptr) onFlush(*machine_);
    }
    std::function<void(const Machine&, const std::string&)> onKey;
    std::function<void(const Machine&)> onFlush;  // at every flush: a present outside a poll, or a wait

   private:
    const Machine* machine_ = nullptr;
};

// The message columns (2-61) of a text screen's status line, trailing blanks removed.
inline std::string StatusOf(const TextScreen& t) {
    std::string text = RowText(t, 25).substr(1, 60);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// A fresh session working in its own temporary folder.
class OpsTest : public ::testing::Test {
   protected:
    void SetUp() override {
        std::random_device rd;
        folder = fs::temp_directory_path() / ("zv-ops-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(folder);
        s.machine.folder = folder;
        s.machine.display = &display;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    void WriteBmp(const std::string& name, const Picture& p, int bits = 8) {
        WriteFile(folder / name, BmpBytes(p, bits));
    }
    void WriteTga(const std::string& name, const Picture& p) { WriteFile(folder / name, TgaBytes(p)); }

    // The browser as start-up leaves it, listing `type`.
    void Browse(const std::string& type) {
        s.browser.fileType = type;
        DrawMainScreen(s);
        SearchFiles(s, Listed(s.browser).extension);
        DrawMainScreen(s);
        DrawFilePage(s);
        MoveHighlight(s);
    }

    // Puts the cursor on a position, as a loop turn leaves it for a command.
    void PointAt(int page, int slot) {
        s.browser.page = page;
        s.browser.slot = slot;
        s.browser.previousSlot = slot;
        s.browser.currentName = FileNameAt(s.browser, page, slot);
    }

    void Keys(std::initializer_list<std::string> keys) { display.AddKeys(keys); }
    void Keys(const std::vector<std::string>& keys) {
        for (const auto& k : keys) display.AddKey(k);
    }

    // A fresh folder, session and display, for tables of cases in one test.
    void Fresh() {
        TearDown();
        s = Session{};
        display = RecordingDisplay{};
        SetUp();
    }

    // The names in the folder, sorted.
    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
        return names;
    }

    // The picture a file of the folder decodes to through the program's own readers,
    // in a session of its own.
    Picture Decode(const std::string& name) {
        Session r;
        HeadlessDisplay d;
        r.machine.folder = folder;
        r.machine.display = &d;
        d.AddKey("x");  // for a refusal's key wait, so a failing test does not hang
        r.browser.currentName = name;
        const bool bmp = fs::path(name).extension() == ".bmp" || fs::path(name).extension() == ".BMP";
        r.browser.fileType = bmp ? "BMP" : "TGA";
        const bool ok = bmp ? LoadBmp(r) : LoadTga(r);
        EXPECT_TRUE(ok) << name << " was refused";
        Picture p;
        p.width = r.image.width;
        p.height = r.image.height;
        for (std::size_t i = 0; i < 256; ++i) {
            p.palette[i] = {static_cast<std::uint8_t>(r.image.paletteRgb[1][i]),
                            static_cast<std::uint8_t>(r.image.paletteRgb[2][i]),
                            static_cast<std::uint8_t>(r.image.paletteRgb[3][i])};
        }
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
                p.pixels.push_back(
                    r.image.pixelRows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]);
        return p;
    }

    std::string Row(int row) const { return RowText(s.machine.text, row); }
    // The status line's message columns (2-61) without the trailing blanks.
    std::string StatusText() const { return StatusOf(s.machine.text); }

    fs::path folder;
    RecordingDisplay display;
    Session s;
};

inline bool SamePixels(const Picture& a, const Picture& b) {
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

}  // namespace zv::test
