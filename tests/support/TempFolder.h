#pragma once

#include <string>

namespace kq::test {

// A new empty folder under the system's temporary folder, removed with all it holds at
// destruction (write bits are given back first, so tests may make parts read-only).
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    // path() + "/" + relative.
    std::string operator/(const std::string& relative) const { return path_ + "/" + relative; }

    // Whole-file helpers for tests: the bytes of a file ("" when missing), and writing one
    // (creating its folders).
    static std::string readFile(const std::string& path);
    static void writeFile(const std::string& path, const std::string& bytes);

private:
    std::string path_;
};

}  // namespace kq::test
