/*
 * Holds a file lock through one open descriptor, where -1 means nothing is held. take() lets go of
 * any earlier lock, then opens and locks the file, and stores the descriptor only after both have
 * worked. A move hands the descriptor on and leaves -1 behind, so one object alone closes it.
 */
#include "desktop/app/UserFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

namespace kq::desktop::app {

UserFolderLock::~UserFolderLock() { release(); }

UserFolderLock::UserFolderLock(UserFolderLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), error_(std::move(other.error_)) {}

UserFolderLock& UserFolderLock::operator=(UserFolderLock&& other) noexcept {
    if (this != &other) {
        release();
        fd_ = std::exchange(other.fd_, -1);
        error_ = std::move(other.error_);
    }
    return *this;
}

UserFolderLock::Result UserFolderLock::take(const std::string& folder) {
    release();
    error_.clear();
    std::error_code ec;
    // The error code is not read: without the folder the open below fails and supplies the
    // message.
    std::filesystem::create_directories(folder, ec);
    const std::string path = folder + "/" + FILE_NAME;
    // Never through a link planted in the folder; never inherited by a program we start.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        error_ = "cannot open " + path + ": " + std::strerror(errno);
        return Result::UNAVAILABLE;
    }
    int rc = 0;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        // Kept before close(), which may change errno.
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) {
            error_ = path + " is held by another running copy";
            return Result::BUSY;
        }
        error_ = "cannot lock " + path + ": " + std::strerror(err);
        return Result::UNAVAILABLE;
    }
    fd_ = fd;
    return Result::TAKEN;
}

void UserFolderLock::release() {
    // The lock file itself stays in the folder, since the lock lies on the open file and not on
    // the file's existence.
    if (fd_ >= 0) {
        ::flock(fd_, LOCK_UN);
        ::close(fd_);
        fd_ = -1;
    }
}

}  // namespace kq::desktop::app
