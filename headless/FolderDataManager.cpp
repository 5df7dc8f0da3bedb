/*
 * Serves images and resources from a folder on disk and logs which names were found and which were
 * not. Both lookups pass through resolve(), which turns a name into a path below the root or
 * refuses it. Images get their real size from the PNG header but blank pixels, and are cached by
 * name; resources are read afresh on each request. The mutex guards the cache and both logs.
 */
#include "headless/FolderDataManager.h"

#include <array>
#include <fstream>
#include <sstream>

#include "headless/FakeImage.h"

namespace kq::test {

namespace {

// The width and height in a PNG's IHDR chunk, or false when the file is no PNG.
bool pngSize(const std::filesystem::path& file, int& w, int& h) {
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 24> head{};
    // A file shorter than 24 bytes fails here. These bytes cover the 8-byte signature, the chunk's
    // length and type, then width at 16 and height at 20.
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) {
        return false;
    }
    static constexpr std::array<unsigned char, 8> sig{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (size_t i = 0; i < sig.size(); ++i) {
        if (head[i] != sig[i]) {
            return false;
        }
    }
    // PNG numbers are big-endian: bytes 0, 0, 1, 64 give 320. Widening to uint32_t first keeps a
    // high top byte from overflowing a signed int in the shift.
    auto be32 = [&](size_t at) {
        return (uint32_t{head[at]} << 24) | (uint32_t{head[at + 1]} << 16) | (uint32_t{head[at + 2]} << 8) |
               uint32_t{head[at + 3]};
    };
    const uint32_t width = be32(16), height = be32(20);
    // The packaged pictures are far below this; a larger header is a broken file.
    if (width == 0 || height == 0 || width > 4096 || height > 4096) {
        return false;
    }
    w = static_cast<int>(width);
    h = static_cast<int>(height);
    return true;
}

}  // namespace

FolderDataManager::FolderDataManager(std::filesystem::path root) : root_(std::move(root)) {}

std::shared_ptr<FolderDataManager> FolderDataManager::install(const std::filesystem::path& root) {
    auto manager = std::make_shared<FolderDataManager>(root);
    engine::DataManager::Init(manager);
    return manager;
}

std::filesystem::path FolderDataManager::packagedData() {
#ifdef KQ_SOURCE_DIR
    return std::filesystem::path(KQ_SOURCE_DIR) / "data";
#else
    // Climbs from this source file's path; if the compiler was given a relative path, the result
    // depends on the working directory.
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "data";
#endif
}

std::string FolderDataManager::packagedText(const std::string& name) {
    // A file that cannot be opened yields an empty string, the same as an empty file.
    std::ifstream in(packagedData() / name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Names must be relative, use forward slashes and have no ".." component: "a/../b" is refused,
// while "a..b" passes. The out path is meaningful only when the answer is true.
bool FolderDataManager::resolve(const std::string& name, std::filesystem::path& out) const {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) {
        return false;
    }
    const std::filesystem::path rel(name);
    for (const auto& part : rel) {
        if (part == "..") {
            return false;
        }
    }
    out = root_ / rel;
    std::error_code ec;
    // The error_code overload answers false on a file system error instead of throwing.
    return std::filesystem::is_regular_file(out, ec);
}

std::shared_ptr<core::Image> FolderDataManager::getImage(const std::string& name) {
    std::lock_guard lock(mutex_);
    if (const auto it = images_.find(name); it != images_.end()) {
        // Cached hits are logged too, so found() has one entry per successful request. Callers
        // asking for the same name share one image, and drawing into it shows for all of them.
        found_.push_back(name);
        return it->second;
    }
    std::filesystem::path file;
    int w = 0, h = 0;
    // A file that exists but has no acceptable PNG header counts as a miss as well, and misses are
    // not cached, so a later request looks at the disk again.
    if (!resolve(name, file) || !pngSize(file, w, h)) {
        misses_.push_back(name);
        return nullptr;
    }
    found_.push_back(name);
    auto image = std::make_shared<FakeImage>(w, h, name);
    images_[name] = image;
    return image;
}

engine::ResourcePtr FolderDataManager::getResource(const std::string& name) {
    std::filesystem::path file;
    if (!resolve(name, file)) {
        std::lock_guard lock(mutex_);
        misses_.push_back(name);
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    // The file is read without holding the lock, which is taken only to update the logs.
    text << in.rdbuf();
    {
        std::lock_guard lock(mutex_);
        found_.push_back(name);
    }
    const std::string bytes = text.str();
    // The resource gets a weak pointer to this manager and a stream with its own copy of the
    // bytes, so reading does not depend on the file any more.
    return std::make_shared<engine::DataManager::Resource>(
        weak_from_this(), std::make_unique<std::istringstream>(bytes), static_cast<int64_t>(bytes.size()),
        name);
}

std::vector<std::string> FolderDataManager::misses() const {
    std::lock_guard lock(mutex_);
    return misses_;
}

std::vector<std::string> FolderDataManager::found() const {
    std::lock_guard lock(mutex_);
    return found_;
}

}  // namespace kq::test
