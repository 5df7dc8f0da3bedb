/*
 * Saves the current folder before changing it, and restores it with the overload that reports
 * errors without throwing.
 */
#include "tests/support/WorkingDir.h"

#include <filesystem>

namespace kq::test {

WorkingDir::WorkingDir(const std::string& folder)
    : saved_(std::filesystem::current_path().string()) {
    std::filesystem::current_path(folder);
}

WorkingDir::~WorkingDir() {
    std::error_code ec;
    std::filesystem::current_path(saved_, ec);
}

}  // namespace kq::test
