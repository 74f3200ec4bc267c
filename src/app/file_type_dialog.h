#pragma once
namespace zv {
struct Session;
// The F3 menu of the file types; ends only with Enter. The bar starts on the type
// listed before, fileType ends on the type chosen.
void ChooseFileType(Session& s);
}  // namespace zv
