#pragma once
namespace zv {
struct Session;
void ScaleImage(Session& s);
void ScaleCommand(Session& s);  // F8
}  // namespace zv
