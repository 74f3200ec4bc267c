#pragma once
// The open files of a machine, behind OpenFiles.
namespace zv {

struct OpenFilesImpl {};

}  // namespace zv
