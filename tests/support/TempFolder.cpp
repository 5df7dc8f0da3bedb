/*
 * Creates a uniquely named folder and deletes it again, with helpers to read and write whole
 * files.
 */
#include "tests/support/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace kq::test {

namespace fs = std::filesystem;

TempFolder::TempFolder() {
    // mkdtemp overwrites the six X in place, so it needs a writable buffer, which afterwards holds
    // the real path.
    std::string pattern = (fs::temp_directory_path() / "kq-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    path_ = pattern;
}

TempFolder::~TempFolder() {
    // The error_code overloads report failures without throwing, as a destructor must not throw.
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(path_, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // A folder is visited before the increment opens it, so its access bits are back in time
        // to descend.
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::remove_all(path_, ec);
}

std::string TempFolder::readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void TempFolder::writeFile(const std::string& path, const std::string& bytes) {
    const fs::path file(path);
    if (file.has_parent_path()) {
        fs::create_directories(file.parent_path());
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

}  // namespace kq::test
