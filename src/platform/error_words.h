// SPDX-License-Identifier: MIT
#pragma once
// The user's words for what the system said when a file service failed: each error
// number its own message, so that a failed sync reads as an I/O error and not as a
// full disk, and a read-only file system says so.
namespace zv {

// For opening, making, renaming, linking or removing a name.
const char* OpenFailure(int error);
// For writing, syncing or closing a file being written.
const char* WriteFailure(int error);

}  // namespace zv
