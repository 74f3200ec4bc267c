// SPDX-License-Identifier: MIT
#include "platform/files.h"
#include "platform/open_files_impl.h"

namespace zv {

// Creates and destroys the hidden OpenFilesImpl here, where its type is complete, as deleting it
// through std::unique_ptr requires.
OpenFiles::OpenFiles() : impl(std::make_unique<OpenFilesImpl>()) {}
OpenFiles::~OpenFiles() = default;
OpenFiles::OpenFiles(OpenFiles&&) noexcept = default;
OpenFiles& OpenFiles::operator=(OpenFiles&&) noexcept = default;

}  // namespace zv
