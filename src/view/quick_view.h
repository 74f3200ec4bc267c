#pragma once
namespace zv {
struct Session;
void ShowQuickView(Session& s);
void QuickViewCommand(Session& s);  // F5
}  // namespace zv
