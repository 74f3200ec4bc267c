#pragma once
namespace zv {
struct Session;
void GrayScaleImage(Session& s);
void GrayScaleCommand(Session& s);  // F7
}  // namespace zv
