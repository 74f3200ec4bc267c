// SPDX-License-Identifier: MIT
#pragma once
// A folder that is a small file system of its own (a tmpfs of a few kilobytes), for
// tests of what a full disk does. Mounting needs root: where it is refused, `reason`
// says why and the test skips.
//
//   test::SmallDisk disk(t.Path("small"), "48k");
//   if (!disk.mounted()) GTEST_SKIP() << disk.reason();
#include <sys/mount.h>

#include <filesystem>
#include <string>

namespace zv::test {

class SmallDisk {
   public:
    SmallDisk(const std::filesystem::path& path, const std::string& size) : path_(path) {
        std::filesystem::create_directories(path_);
        if (::mount("tmpfs", path_.c_str(), "tmpfs", 0, ("size=" + size).c_str()) == 0)
            mounted_ = true;
        else
            reason_ = "a small tmpfs could not be mounted (needs root)";
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool mounted() const { return mounted_; }
    const std::string& reason() const { return reason_; }
    const std::filesystem::path& path() const { return path_; }

   private:
    std::filesystem::path path_;
    bool mounted_ = false;
    std::string reason_;
};

}  // namespace zv::test
