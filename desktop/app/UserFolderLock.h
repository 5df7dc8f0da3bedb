#pragma once

#include <string>

namespace kq::desktop::app {

// One running copy per user folder: an advisory lock on the file "instance.lock" in the
// folder. The kernel drops it when the holder ends, however it ends (exit, crash, kill), so
// a stale lock never keeps the program from starting. Taking it creates the folder and the
// empty lock file when they are missing and writes nothing else.
class UserFolderLock {
public:
    static constexpr const char* FILE_NAME = "instance.lock";

    enum class Result {
        TAKEN,      // this copy holds the folder
        BUSY,       // another running copy holds it
        UNAVAILABLE // the lock file cannot be made (the error says why)
    };

    UserFolderLock() = default;
    ~UserFolderLock();
    UserFolderLock(const UserFolderLock&) = delete;
    UserFolderLock& operator=(const UserFolderLock&) = delete;
    UserFolderLock(UserFolderLock&& other) noexcept;
    UserFolderLock& operator=(UserFolderLock&& other) noexcept;

    // Takes the lock of `folder` without waiting; a lock already held by this object is
    // released first.
    Result take(const std::string& folder);
    void release();
    bool held() const { return fd_ >= 0; }
    // What went wrong in the last take that did not answer TAKEN.
    const std::string& error() const { return error_; }

private:
    int fd_ = -1;
    std::string error_;
};

}  // namespace kq::desktop::app
