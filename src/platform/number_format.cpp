// SPDX-License-Identifier: MIT
// The number texts of the console: PrintNumber's framed form and PrintUsing's
// "#" fields.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/console.h"

namespace zv {
namespace {

// Drops trailing zeros of a fraction, and the point if nothing is left after it.
std::string TrimFraction(std::string text) {
    if (text.find('.') == std::string::npos) return text;
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

// The magnitude of a number as text: whole numbers as all their digits, others with
// the seven significant digits of the program's single-precision reals.
std::string Magnitude(double a) {
    char buffer[400];
    if (a == std::floor(a) && a < 1e18) {
        std::snprintf(buffer, sizeof buffer, "%llu", static_cast<unsigned long long>(a));
        return buffer;
    }
    std::snprintf(buffer, sizeof buffer, "%.7g", a);
    std::string text = buffer;
    if (text.find('e') == std::string::npos) return TrimFraction(text);
    // Written out in full rather than with an exponent: the screen fields expect digits.
    const int exponent = static_cast<int>(std::floor(std::log10(a)));
    const int decimals = exponent < 0 ? 6 - exponent : 0;
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, a);
    return TrimFraction(buffer);
}

}  // namespace

std::string FormatNumber(double value) {
    if (std::isnan(value)) return " NaN ";
    if (std::isinf(value)) return value < 0 ? "-Inf " : " Inf ";
    if (value == 0) return " 0 ";
    return (value < 0 ? "-" : " ") + Magnitude(std::fabs(value)) + " ";
}

std::string FormatUsing(std::string_view format, double value) {
    // The numeric field is the first run of "#" with at most one "."; text around it
    // is copied as it stands.
    std::size_t start = 0;
    while (start < format.size() &&
           !(format[start] == '#' ||
             (format[start] == '.' && start + 1 < format.size() && format[start + 1] == '#'))) {
        ++start;
    }
    std::size_t end = start;
    int integerPlaces = 0, decimals = 0;
    bool point = false;
    while (end < format.size()) {
        if (format[end] == '#') {
            (point ? decimals : integerPlaces) += 1;
        } else if (format[end] == '.' && !point) {
            point = true;
        } else {
            break;
        }
        ++end;
    }
    // A field of "#" alone with a whole number in it, as the progress figure is
    // printed after every pixel row: the digits, right-aligned, without the general
    // path's rounding and texts. A number too wide for the field takes that path.
    if (!point && start == 0 && end == format.size() && std::isfinite(value) && value == std::floor(value) &&
        std::fabs(value) < 1e15) {
        char digits[24];
        const auto [last, ec] = std::to_chars(digits, digits + sizeof digits, static_cast<long long>(value));
        const auto length = static_cast<std::size_t>(last - digits);
        if (ec == std::errc{} && length <= static_cast<std::size_t>(integerPlaces))
            return std::string(static_cast<std::size_t>(integerPlaces) - length, ' ').append(digits, length);
    }
    const std::string prefix{format.substr(0, start)};
    const std::string suffix{format.substr(end)};

    std::string body;
    const double magnitude = std::fabs(value) * std::pow(10.0, decimals);
    if (!std::isfinite(value) || magnitude >= 1e18) {
        char buffer[400];
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
        body = buffer;
    } else {
        // Halves round away from zero, as decimal rounding on paper does.
        const auto scaled = static_cast<std::uint64_t>(std::round(magnitude));
        std::string digits = std::to_string(scaled);
        const std::size_t minimum = static_cast<std::size_t>(decimals) + (integerPlaces > 0 ? 1 : 0);
        if (digits.size() < minimum) digits.insert(0, minimum - digits.size(), '0');
        std::string whole = digits.substr(0, digits.size() - static_cast<std::size_t>(decimals));
        const std::string fraction = digits.substr(whole.size());
        if (whole.empty() && integerPlaces == 0) whole.clear();
        if (value < 0 && scaled != 0) body = "-";
        body += whole;
        if (point) body += "." + fraction;
    }
    const std::size_t width =
        static_cast<std::size_t>(integerPlaces) + (point ? 1 + static_cast<std::size_t>(decimals) : 0);
    if (body.size() > width) {
        body.insert(0, "%");
    } else {
        body.insert(0, width - body.size(), ' ');
    }
    return prefix + body + suffix;
}

}  // namespace zv
