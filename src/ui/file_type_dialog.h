#pragma once
namespace zv {
struct Session;
void ChooseFileType(Session& s);  // the F3 menu; ends only with Enter
}  // namespace zv
