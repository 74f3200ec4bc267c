#include "cli/session_text.h"

#include <vector>

#include "image/formats.h"
#include "platform/cp437.h"
#include "platform/service_error.h"
#include "records/session.h"

namespace zv {

std::string StatusText(const Session& s) {
    std::string text = s.browser.statusMessage;
    text.erase(text.find_last_not_of(' ') + 1);
    return Cp437ToUtf8(text);
}

std::string FailureText(const ServiceError& e, const std::string& name) {
    if (e.fileName().empty() || e.fileName() == name) return e.message();
    return e.message() + ": " + e.fileName();
}

std::string PrintableName(const std::string& name) {
    std::string out = name;
    for (char& c : out) {
        if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
    }
    return out;
}

std::string NotAPictureName() {
    std::vector<const ImageFormat*> read;
    for (const ImageFormat& f : ImageFormats())
        if (f.readable) read.push_back(&f);
    std::string text = "not a ";
    for (std::size_t i = 0; i < read.size(); ++i) {
        if (i > 0) text += i + 1 == read.size() ? " or " : ", ";
        text += std::string(".") + read[i]->extension;
    }
    return text + " file";
}

}  // namespace zv
