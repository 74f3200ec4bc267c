// SPDX-License-Identifier: MIT
#include "platform/folder_names.h"

#include <dirent.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <unordered_map>

#include "platform/file_io.h"
#include "platform/file_names.h"

namespace zv {

namespace {

constexpr std::uint32_t kChanges = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
// After any of these the index no longer describes the folder the path names.
constexpr std::uint32_t kLost = IN_Q_OVERFLOW | IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT;
constexpr std::size_t kLargestEvent = sizeof(inotify_event) + NAME_MAX + 1;

}  // namespace

struct FolderNames::Index {
    std::filesystem::path folder;
    UniqueFd notify;       // inotify instance watching `folder`; none when it could not be had
    bool current = false;  // `names` describes `folder` up to the events still queued
    std::unordered_map<std::string, std::vector<std::string>> names;  // by folded name

    void Add(const std::string& name) {
        auto& list = names[FoldCase(name)];
        if (std::find(list.begin(), list.end(), name) == list.end()) list.push_back(name);
    }
    void Remove(const std::string& name) {
        const auto it = names.find(FoldCase(name));
        if (it == names.end()) return;
        std::erase(it->second, name);
        if (it->second.empty()) names.erase(it);
    }

    // Applies the queued notifications; the index stops being current when one says
    // it cannot be kept up to date.
    void Drain() {
        if (notify.get() < 0) return;
        alignas(inotify_event) char buffer[16384];
        for (;;) {
            const ssize_t n = ::read(notify.get(), buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
            if (n <= 0) {
                current = false;
                return;
            }
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->mask & kLost) current = false;
                if (event->len > 0) {
                    const std::string name(event->name);
                    if (event->mask & (IN_CREATE | IN_MOVED_TO)) Add(name);
                    if (event->mask & (IN_DELETE | IN_MOVED_FROM)) Remove(name);
                }
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
            // A read takes every queued event that fits: one that left room for the
            // largest event emptied the queue, and asking again would only hear so.
            if (static_cast<std::size_t>(n) <= sizeof buffer - kLargestEvent) return;
        }
    }

    // Reads the folder afresh. The watch is set up before the read, so a change made
    // while the folder is read is queued and applied after it; adding and removing
    // are idempotent, so a change the read already saw does no harm.
    void Rebuild() {
        names.clear();
        notify = UniqueFd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
        if (notify.get() >= 0 && ::inotify_add_watch(notify.get(), folder.c_str(), kChanges | IN_ONLYDIR) < 0)
            notify.Reset();
        if (DIR* dir = ::opendir(folder.c_str())) {
            while (const dirent* entry = ::readdir(dir)) {
                const std::string_view name(entry->d_name);
                if (name != "." && name != "..") Add(std::string(name));
            }
            ::closedir(dir);
        }
        current = notify.get() >= 0;
        Drain();
    }
};

FolderNames::FolderNames() = default;
FolderNames::~FolderNames() = default;
FolderNames::FolderNames(FolderNames&&) noexcept = default;
FolderNames& FolderNames::operator=(FolderNames&&) noexcept = default;

std::vector<std::string> FolderNames::Matching(const std::filesystem::path& folder, std::string_view name) {
    if (!index_) index_ = std::make_unique<Index>();
    Index& ix = *index_;
    if (ix.folder != folder) {
        ix.folder = folder;
        ix.current = false;
    }
    ix.Drain();
    if (!ix.current) ix.Rebuild();
    std::vector<std::string> found;
    const auto it = ix.names.find(FoldCase(name));
    if (it == ix.names.end()) return found;
    for (const std::string& entry : it->second) {
        struct stat st {};
        if (::lstat((folder / entry).c_str(), &st) == 0) found.push_back(entry);
    }
    return found;
}

}  // namespace zv
