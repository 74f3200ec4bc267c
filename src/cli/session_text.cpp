#include "cli/session_text.h"

#include "platform/cp437.h"
#include "platform/service_error.h"
#include "records/session.h"

namespace zv {

std::string StatusText(const Session& s) {
    std::string text = s.browser.statusMessage;
    text.erase(text.find_last_not_of(' ') + 1);
    // A refusal longer than the status line is shown cut; a script gets it whole.
    const std::string& refusal = s.browser.refusalText;
    if (!text.empty() && Utf8ToCp437(refusal).starts_with(text)) return refusal;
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

}  // namespace zv
