#pragma once
namespace zv {
struct Session;
void EditCrop(Session& s);
}  // namespace zv
