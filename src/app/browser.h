// SPDX-License-Identifier: MIT
#pragma once
#include <filesystem>
#include <future>
#include <string>
namespace zv {
struct Session;
struct FolderListing;
// The program: start-up, the command loop until the quit prompt gets a Y, the exit.
// The session's machine must have its folder and display set. A failure at start-up
// (the folder cannot be listed) leaves as a ServiceError; a failure inside a command
// only ends that command.
void RunBrowser(Session& s);
// The pieces of RunBrowser, for callers that drive the loop themselves.
// Fresh records, the browser drawn, the files of `type` listed; the cursor on `name`
// when the list holds it, else on the first name.
void StartBrowser(Session& s, const std::string& type = "BMP", const std::string& name = "");
// The same with the folder's listing made meanwhile (StartListing), so that reading a
// large folder overlaps starting the display; its failure leaves as StartBrowser's.
void StartBrowser(Session& s, const std::string& type, const std::string& name,
                  std::future<FolderListing>& listing);
// Lists the files of `type` in `folder` for StartBrowser on a thread of its own, which
// takes no signal (platform/quiet_thread.h).
std::future<FolderListing> StartListing(const std::filesystem::path& folder, const std::string& type);
// One turn of the command loop; returns false when the user has chosen to quit.
bool RunTurn(Session& s);
// The part of a turn after its poll: lastKey tested against every row of the
// command table; false when the user has chosen to quit.
bool RunCommands(Session& s);
void ExitBrowser(Session& s);  // a cleared white-on-black text screen
}  // namespace zv
