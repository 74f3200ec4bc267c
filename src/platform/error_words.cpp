// SPDX-License-Identifier: MIT
#include "platform/error_words.h"

#include <cerrno>

#include "platform/service_error.h"

namespace zv {

// Maps an errno value to a fixed message through two switches, one for calls on names and one for
// calls on data. Each has a default, so even an unlisted number or zero gets a message.
const char* OpenFailure(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
        case ELOOP:
            return kFileNotFound;
        case EACCES:
        case EPERM:
        case ETXTBSY:
            return kPermissionDenied;
        case EROFS:
            return kReadOnlyFileSystem;
        case ENAMETOOLONG:
            return kNameTooLong;
        case ENOSPC:
        case EDQUOT:
            return kDiskFull;
        case EIO:
            return kDeviceIoError;
        // EEXIST would land here, but FileWriter's temporary-name loops retry on it first.
        default:
            return kPathFileAccessError;
    }
}

const char* WriteFailure(int error) {
    switch (error) {
        // FileWriter::Flush also passes ENOSPC when pwrite returns 0, which sets no errno.
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return kDiskFull;
        case EROFS:
            return kReadOnlyFileSystem;
        // EIO needs no case of its own here, unlike in OpenFailure, whose default blames the path.
        default:
            return kDeviceIoError;
    }
}

}  // namespace zv
