// SPDX-License-Identifier: MIT
#include "image/codecs/palette_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

namespace zv {
namespace {

bool IsBlank(std::uint8_t c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(std::uint8_t c) { return c == '\r' || c == '\n'; }

// Walks the items of the file, counting lines.
class Items {
   public:
    explicit Items(Bytes file) : file_(file) {}

    // The next item, or none at the end of the file (or past a line too long).
    std::optional<std::string_view> Next() {
        Skip();
        if (at_ >= file_.size() || tooLong_) return std::nullopt;
        itemLine_ = line_;
        std::size_t start = at_, end = at_;
        if (file_[at_] == '"') {
            start = end = ++at_;
            while (at_ < file_.size() && file_[at_] != '"') Take();
            end = at_;
            if (at_ < file_.size()) ++at_;
            while (at_ < file_.size() && IsBlank(file_[at_])) ++at_;
        } else {
            while (at_ < file_.size() && file_[at_] != ',' && !IsLineEnd(file_[at_])) ++at_;
            end = at_;
            while (end > start && IsBlank(file_[end - 1])) --end;
        }
        if (at_ < file_.size() && file_[at_] == ',') ++at_;
        if (tooLong_ || at_ - lineStart_ > kPaletteLineLimit) {
            tooLong_ = true;
            return std::nullopt;
        }
        return std::string_view(reinterpret_cast<const char*>(file_.data()) + start, end - start);
    }
    int itemLine() const { return itemLine_; }
    int line() const { return line_; }

   private:
    // Blanks and line ends before an item; each line end starts a line.
    void Skip() {
        while (at_ < file_.size() && (IsBlank(file_[at_]) || IsLineEnd(file_[at_]))) Take();
    }
    void Take() {
        const std::uint8_t c = file_[at_++];
        if (c == '\n' || (c == '\r' && (at_ >= file_.size() || file_[at_] != '\n'))) {
            ++line_;
            lineStart_ = at_;
        }
        if (at_ - lineStart_ > kPaletteLineLimit) tooLong_ = true;
    }

    Bytes file_;
    std::size_t at_ = 0;
    std::size_t lineStart_ = 0;
    int line_ = 1;
    int itemLine_ = 1;
    bool tooLong_ = false;
};

// The item as a number (empty is 0), or none when it is not one.
std::optional<double> Number(std::string_view item) {
    if (item.empty()) return 0.0;
    if (item.front() == '+') item.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), value);
    if (error != std::errc{} || end != item.data() + item.size()) return std::nullopt;
    return value;
}

}  // namespace

PaletteTextResult ParsePaletteText(Bytes file) {
    if (file.size() > kPaletteFileLimit) return {std::nullopt, 0};
    Items items(file);
    int faultLine = 0;
    // The next item as a number; none (with the line of the fault) when the file ends
    // first, or the item is no number or fails `fits`.
    auto next = [&](auto fits) -> std::optional<double> {
        const std::optional<std::string_view> item = items.Next();
        if (!item) {
            faultLine = items.line();
            return std::nullopt;
        }
        const std::optional<double> value = Number(*item);
        if (!value || !fits(*value)) {
            faultLine = items.itemLine();
            return std::nullopt;
        }
        return value;
    };
    PaletteText text;
    const std::optional<double> mode = next([](double v) { return v == 0 || v == 1; });
    if (!mode) return {std::nullopt, faultLine};
    text.colourMode = static_cast<int>(*mode);
    for (PaletteEntry6& entry : text.palette) {
        std::array<int, 3> c{};
        for (int& component : c) {
            // Rounded to a whole number, halves to even, then 0-63.
            const std::optional<double> v = next([](double v) {
                const double whole = std::nearbyint(v);
                return whole >= 0 && whole <= 63;
            });
            if (!v) return {std::nullopt, faultLine};
            component = static_cast<int>(std::nearbyint(*v));
        }
        entry = *PaletteEntry6::FromComponents(c[0], c[1], c[2]);
    }
    return {text, 0};
}

}  // namespace zv
