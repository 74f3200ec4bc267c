#pragma once
namespace zv {
struct Session;
void ChooseSaveType(Session& s);
void ConvertFile(Session& s);
void ConvertCommand(Session& s);  // F6: the file under the cursor, or every tagged file
}  // namespace zv
