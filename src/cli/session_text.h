// SPDX-License-Identifier: MIT
#pragma once
// Texts of the browser's procedures, made into the text a command for scripts prints.
#include <string>

namespace zv {

struct Session;
class ServiceError;

// The status line's message as UTF-8, without its trailing blanks: after a refusal,
// the reason the browser shows, whole where the status line had to cut it.
std::string StatusText(const Session& s);

// A file service failure as one line's reason: the message, and the file it concerns
// when that is not `name` itself (the ".pal" beside a snapshot, say).
std::string FailureText(const ServiceError& e, const std::string& name);

// A name (or a text holding names) for a line of text: as it is, but for what the
// terminal it is read on would act on rather than show, each a "?": control
// characters (C0, DEL and C1, which could end the line or move the cursor), the
// marks and overrides of text direction, and bytes that are no UTF-8.
std::string PrintableName(const std::string& name);

// The reason for a file whose extension names no type Zorvane reads: "not a .bmp,
// .tga, .bsv, .png or .gif file".
std::string NotAPictureName();

}  // namespace zv
