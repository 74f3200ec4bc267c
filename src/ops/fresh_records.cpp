// SPDX-License-Identifier: MIT
#include "ops/fresh_records.h"

#include <memory>
#include <new>

#include "records/session.h"

namespace zv {
namespace {

// Records as a fresh run has them, made where they stand: assigning fresh ones would
// build each (the store alone is 130 KB) and then copy it over, for every file.
template <typename Record>
void MakeFresh(Record& r) {
    std::destroy_at(&r);
    // Default-initialised, not value-initialised: the members' own initialisers
    // clear every field once, where `Record()` would first zero the whole record.
    ::new (static_cast<void*>(&r)) Record;
}

}  // namespace

void MakeRecordsFresh(Session& s) {
    MakeFresh(s.browser);
    MakeFresh(s.image);
    MakeFresh(s.machine.text);
    s.machine.vga = Vga{};
}

}  // namespace zv
