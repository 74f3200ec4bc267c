// SPDX-License-Identifier: MIT
#include "platform/terminal/terminal_replies.h"

#include <vector>

namespace zv {
namespace {

constexpr char kEsc = '\x1b';

enum class Scan { Reply, Partial, NotReply };

// Parameters of a CSI sequence: numbers separated by ';'.
std::vector<int> Numbers(std::string_view text) {
    std::vector<int> v{0};
    for (char c : text) {
        if (c == ';') {
            v.push_back(0);
        } else if (v.back() < 100000) {
            v.back() = v.back() * 10 + (c - '0');
        }
    }
    return v;
}

// The fields of an SGR string, ':' and ';' alike.
std::vector<std::string_view> SgrFields(std::string_view sgr) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= sgr.size(); ++i) {
        if (i == sgr.size() || sgr[i] == ';' || sgr[i] == ':') {
            fields.push_back(sgr.substr(start, i - start));
            start = i + 1;
        }
    }
    return fields;
}

// Whether the SGR string of a DECRQSS answer holds the background asked about,
// 48;2;1;2;3, in any of its forms (48:2::1:2:3 with an empty colour space, 48:2:1:2:3).
bool KeepsDirectBackground(std::string_view sgr) {
    const std::vector<std::string_view> f = SgrFields(sgr);
    auto rgbAt = [&](std::size_t at) {
        return at + 2 < f.size() && f[at] == "1" && f[at + 1] == "2" && f[at + 2] == "3";
    };
    for (std::size_t i = 0; i + 1 < f.size(); ++i) {
        // The colour space comes before the colour in the colon form, given or empty.
        if (f[i] == "48" && f[i + 1] == "2" && (rgbAt(i + 2) || rgbAt(i + 3))) return true;
    }
    return false;
}

// The answer of XTGETTCAP: names (in hexadecimal) with their values, for the names the
// terminal has.
bool HasDirectCapability(std::string_view names) {
    std::size_t start = 0;
    while (start <= names.size()) {
        std::size_t end = std::min(names.find(';', start), names.size());
        const std::string_view name = names.substr(start, std::min(names.find('=', start), end) - start);
        if (name == "524742" || name == "5463") return true;  // RGB, Tc
        start = end + 1;
    }
    return false;
}

// DCS replies: DECRQSS (1 $ r valid, 0 $ r not) and XTGETTCAP (1 + r, 0 + r). Keys
// never send these.
Scan ScanStringReply(std::string_view s, std::size_t* length, TerminalAnswers& a) {
    constexpr std::string_view kForms[] = {"1$r", "0$r", "1+r", "0+r"};
    const std::string_view head = s.substr(2, 3);
    bool known = false;
    for (std::string_view form : kForms) {
        if (form.starts_with(head) && head.size() < 3) return Scan::Partial;
        known = known || head == form;
    }
    if (!known) return Scan::NotReply;
    const std::size_t end = s.find("\x1b\\", 5);
    if (end == std::string_view::npos) return s.size() > 512 ? Scan::NotReply : Scan::Partial;
    const std::string_view body = s.substr(5, end - 5);
    if (head == "1$r" && body.ends_with('m') && KeepsDirectBackground(body.substr(0, body.size() - 1)))
        a.directColour = true;
    if (head == "1+r" && HasDirectCapability(body)) a.directColour = true;
    *length = end + 2;
    return Scan::Reply;
}

// A reply starting at bytes[0] (an ESC): its length in *length when complete.
Scan ScanReply(std::string_view s, std::size_t* length, TerminalAnswers& a) {
    if (s.size() < 2) return Scan::Partial;
    if (s[1] == 'P') return ScanStringReply(s, length, a);
    if (s[1] == '_') {
        // APC G ... ST: the kitty graphics reply. Keys never send APC.
        if (s.size() < 3) return Scan::Partial;
        if (s[2] != 'G') return Scan::NotReply;
        const std::size_t end = s.find("\x1b\\", 3);
        if (end == std::string_view::npos) return s.size() > 512 ? Scan::NotReply : Scan::Partial;
        const std::string_view body = s.substr(3, end - 3);
        const std::size_t semi = body.find(';');
        if (semi != std::string_view::npos && body.substr(semi + 1) == "OK") a.kitty = true;
        *length = end + 2;
        return Scan::Reply;
    }
    if (s[1] != '[') return Scan::NotReply;
    // CSI: "?" replies (attributes, registers) or "6;h;wt". Keys use neither form.
    std::size_t i = 2;
    const bool question = i < s.size() && s[i] == '?';
    if (question) ++i;
    const std::size_t digits = i;
    while (i < s.size() && ((s[i] >= '0' && s[i] <= '9') || s[i] == ';')) ++i;
    if (i == s.size()) return i > 64 ? Scan::NotReply : Scan::Partial;
    const std::vector<int> n = Numbers(s.substr(digits, i - digits));
    const char final = s[i];
    if (question && final == 'c') {
        a.attributes = true;
        for (std::size_t k = 1; k < n.size(); ++k)
            if (n[k] == 4) a.sixel = true;
    } else if (question && final == 'S' && (n[0] == 1 || n[0] == 2)) {
        // Ps (the second number) 0 is success; the others say why nothing follows.
        const bool ok = n.size() >= 2 && n[1] == 0;
        if (ok && n[0] == 1 && n.size() == 3) a.colourRegisters = n[2];
        if (ok && n[0] == 2 && n.size() == 4) {
            a.sixelMaxWidth = n[2];
            a.sixelMaxHeight = n[3];
        }
    } else if (!question && final == 't' && n.size() == 3 && n[0] == 6) {
        a.cellHeight = n[1];
        a.cellWidth = n[2];
    } else if (!question && final == 't' && n.size() == 3 && n[0] == 4) {
        a.textHeight = n[1];
        a.textWidth = n[2];
    } else {
        return Scan::NotReply;
    }
    *length = i + 1;
    return Scan::Reply;
}

}  // namespace

std::string TerminalQuestions(bool kittyQuery) {
    std::string q =
        kittyQuery ? "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\" : "";  // kitty: a 1 x 1 test image
    q += "\x1b[16t"                                                      // cell size in pixels
         "\x1b[14t"                                                      // text area in pixels
         "\x1b[?1;1;0S"                                                  // sixel colour registers
         "\x1b[?2;1;0S"                                                  // largest sixel picture
         "\x1b[48;2;1;2;3m\x1bP$qm\x1b\\\x1b[m"  // a 24-bit background, read back, then reset
         "\x1bP+q524742\x1b\\\x1bP+q5463\x1b\\"  // XTGETTCAP RGB, Tc
         "\x1b[c";                               // device attributes, answered last
    return q;
}

std::string TakeReplies(std::string& bytes, TerminalAnswers& answers) {
    std::string keys;
    std::size_t at = 0;
    while (at < bytes.size()) {
        if (bytes[at] != kEsc) {
            keys.push_back(bytes[at++]);
            continue;
        }
        std::size_t length = 0;
        switch (ScanReply(std::string_view(bytes).substr(at), &length, answers)) {
            case Scan::Reply:
                at += length;
                break;
            case Scan::Partial:
                bytes.erase(0, at);
                return keys;
            case Scan::NotReply:
                keys.push_back(bytes[at++]);
                break;
        }
    }
    bytes.clear();
    return keys;
}

std::u32string TypedCharacters(std::string_view bytes) {
    std::u32string out;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b == 0x1b) {
            // ESC, an optional intermediate ('[', 'O', ...) and everything up to the
            // final byte of the sequence.
            ++i;
            if (i < bytes.size() && (bytes[i] == '[' || bytes[i] == 'O')) {
                ++i;
                while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) < 0x40) ++i;
            }
            ++i;
            continue;
        }
        const int extra = b < 0x80 ? 0 : b >= 0xf0 ? 3 : b >= 0xe0 ? 2 : b >= 0xc0 ? 1 : -1;
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= bytes.size()) {
            ++i;  // a stray continuation byte, or a character cut off at the end
            continue;
        }
        char32_t c = extra == 0 ? b : b & (0x3f >> extra);
        for (int k = 1; k <= extra; ++k)
            c = c << 6 | (static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]) & 0x3f);
        out.push_back(c);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

}  // namespace zv
