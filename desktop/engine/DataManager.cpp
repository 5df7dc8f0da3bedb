/*
 * Turns a resource name into an open stream, a merged settings file or a decoded PNG, with one
 * lookup function, `open`, behind all of these paths. prefetchImage reads a file on the calling
 * thread and hands its bytes to the pool; getImage later claims the waiting future by name, or
 * decodes on the spot when there is none. The map of futures is guarded by prefetchMutex_, which
 * is not held while a file is read or a decode is awaited.
 */
#include "desktop/engine/DataManager.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <streambuf>
#include <system_error>
#include <vector>

#include "desktop/core/PngDecoder.h"
#include "desktop/engine/Properties.h"
#include "engine/core/Log.h"
#include "engine/xml/Attributes.h"

namespace kq::desktop::engine {

namespace fs = std::filesystem;
using kq::core::Log;

namespace {

constexpr std::string_view SOURCE = "DataManager";

// A read-only, seekable stream buffer over bytes that live elsewhere (an archive member).
class MemberBuffer : public std::streambuf {
public:
    // Nothing is copied, so the bytes must outlive the buffer. With the whole range as the get
    // area and no underflow override, reading past the last byte is end of file.
    explicit MemberBuffer(std::span<const uint8_t> bytes) {
        // The get area is only ever read; streambuf just wants non-const pointers.
        char* begin = const_cast<char*>(reinterpret_cast<const char*>(bytes.data()));
        setg(begin, begin, begin + bytes.size());
    }

protected:
    // The base class version would just fail, leaving the stream unseekable. A target equal to the
    // size is allowed, so seeking to the end to measure works. With 10 bytes and the position at
    // 4, an offset of -5 from cur gives -1 and is refused, the position unchanged.
    pos_type seekoff(off_type off, std::ios_base::seekdir dir,
                     std::ios_base::openmode which) override {
        if ((which & std::ios_base::in) == 0) {
            return pos_type(off_type(-1));
        }
        off_type base = 0;
        if (dir == std::ios_base::cur) {
            base = gptr() - eback();
        } else if (dir == std::ios_base::end) {
            base = egptr() - eback();
        }
        const off_type target = base + off;
        if (target < 0 || target > egptr() - eback()) {
            return pos_type(off_type(-1));
        }
        setg(eback(), eback() + target, egptr());
        return pos_type(target);
    }
    pos_type seekpos(pos_type pos, std::ios_base::openmode which) override {
        return seekoff(off_type(pos), std::ios_base::beg, which);
    }
};

class MemberStream : public std::istream {
public:
    // The base is built before buffer_, so it starts with no buffer, which sets badbit. rdbuf then
    // installs the finished buffer and clears that state.
    explicit MemberStream(std::span<const uint8_t> bytes) : std::istream(nullptr), buffer_(bytes) {
        rdbuf(&buffer_);
    }

private:
    MemberBuffer buffer_;
};

struct Opened {
    std::unique_ptr<std::istream> stream;
    int64_t size = -1;
};

// The shared lookup: archive member, then file. `failure` is set when a file exists but
// cannot be opened.
Opened open(const ResourceArchive& archive, std::string_view dataDir, const std::string& name,
            std::string* failure) {
    if (const auto bytes = archive.find("/" + name)) {
        return {std::make_unique<MemberStream>(*bytes), static_cast<int64_t>(bytes->size())};
    }
    const auto path = DataManager::filePath(dataDir, name);
    if (!path) {
        return {};
    }
    std::error_code ec;
    if (!fs::is_regular_file(*path, ec)) {
        return {};
    }
    auto file = std::make_unique<std::ifstream>(*path, std::ios::binary);
    if (!*file) {
        if (failure != nullptr) {
            *failure = "cannot open " + *path + ": " + std::strerror(errno);
        }
        return {};
    }
    // The whole length is what a fresh file stream can deliver.
    file->seekg(0, std::ios::end);
    const std::streamoff end = file->tellg();
    file->seekg(0, std::ios::beg);
    if (end < 0 || !*file) {
        if (failure != nullptr) {
            *failure = "cannot read " + *path;
        }
        return {};
    }
    return {std::move(file), static_cast<int64_t>(end)};
}

}  // namespace

DataManager::DataManager() : DataManager(ResourceArchive::packaged(), "") {}

DataManager::DataManager(const ResourceArchive& archive, std::string dataDir)
    : archive_(archive), dataDir_(std::move(dataDir)) {}

std::optional<std::string> DataManager::filePath(std::string_view dataDir,
                                                 std::string_view name) {
    if (name.empty()) {
        return std::nullopt;
    }
    // System file calls end a path at the first NUL, so the name opened could differ from the name
    // checked here.
    if (name.find('\0') != std::string_view::npos) {
        Log::warning(SOURCE, "resource name with a NUL character refused");
        return std::nullopt;
    }
    const bool absolute = name.front() == '/' || name.front() == '\\';
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // The bound is inclusive so that the last part is handled as well; a trailing separator just
    // yields an empty part. With dataDir "data", the name "img\../a//b.png" pushes img, pops it,
    // then keeps a and b.png, giving "data/a/b.png".
    while (start <= name.size()) {
        std::size_t end = name.find_first_of("/\\", start);
        if (end == std::string_view::npos) {
            end = name.size();
        }
        const std::string_view part = name.substr(start, end - start);
        // Judged against the parts kept so far: "a/../b" becomes b, but "a/../../b" meets an empty
        // list at its second ".." and is refused.
        if (part == "..") {
            if (parts.empty()) {
                Log::warning(SOURCE, "resource name leaves the data folder, refused: " +
                                         std::string(name));
                return std::nullopt;
            }
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string path;
    if (absolute) {
        path = "";
    } else if (!dataDir.empty()) {
        path = std::string(dataDir);
    } else {
        path = ".";
    }
    for (const std::string_view part : parts) {
        if (!path.empty() && path.back() == '/') {
            path.append(part);
        } else {
            path.append("/").append(part);
        }
    }
    // Empty only for an absolute name with no parts left, such as "/" or "/a/..".
    return path.empty() ? std::string("/") : path;
}

std::unique_ptr<std::istream> DataManager::getStream(const std::string& name) {
    return open(ResourceArchive::packaged(), "", name, nullptr).stream;
}

bool DataManager::loadINI(const std::string& name, xml::Attributes& attrs) {
    auto stream = getStream(name);
    if (!stream) {
        return true;
    }
    std::string text;
    char chunk[8192];
    // The last read is usually short and sets failbit, so gcount decides whether it brought
    // anything. A 10000-byte file gives 8192, then 1808, then 0, and the loop ends.
    while (stream->read(chunk, sizeof chunk) || stream->gcount() > 0) {
        text.append(chunk, static_cast<std::size_t>(stream->gcount()));
    }
    if (stream->bad()) {
        Log::error(SOURCE, "cannot read settings " + name);
        return false;
    }
    std::vector<Properties::Problem> problems;
    const Properties settings = Properties::parse(text, &problems);
    for (const auto& problem : problems) {
        Log::warning(SOURCE, name + " line " + std::to_string(problem.line) + " skipped: " +
                                 problem.message);
    }
    for (const auto& [key, value] : settings) {
        attrs.set(key, value);
    }
    return true;
}

DataManager::ImagePtr DataManager::decodeFile(const std::string& name) const {
    std::string failure;
    Opened opened = open(archive_, dataDir_, name, &failure);
    if (opened.stream) {
        return core::PngDecoder::decode(*opened.stream, name);
    }
    if (!failure.empty()) {
        Log::error(this, failure);
    }
    return nullptr;
}

std::shared_ptr<kq::core::Image> DataManager::getImage(const std::string& name) {
    const int64_t number = resID_.fetch_add(1);
    std::optional<std::shared_future<ImagePtr>> pending;
    {
        std::lock_guard lock(prefetchMutex_);
        const auto it = prefetched_.find(name);
        if (it != prefetched_.end()) {
            // Claimed and erased under the lock, so one prefetch serves one call; a second
            // getImage of the name reads the file again unless it was prefetched anew.
            pending = std::move(it->second);
            prefetched_.erase(it);
        }
    }
    // Waits without the lock, so other threads can still prefetch or claim. A decode that threw
    // rethrows here, and a prefetch that ended in null is not retried.
    ImagePtr image = pending ? pending->get() : decodeFile(name);
    if (!loadResource(static_cast<int32_t>(number))) {
        return nullptr;
    }
    if (!image || image->getWidth() <= 0 || image->getHeight() <= 0) {
        return nullptr;
    }
    return image;
}

bool DataManager::prefetchImage(const std::string& name) {
    constexpr std::string_view png = ".png";
    // The length test comes first because std::equal walks four characters back from the end of
    // the name. Only the name's letters are folded, so "A.PNG" matches, while ".png" alone is too
    // short.
    if (name.size() <= png.size() ||
        !std::equal(png.rbegin(), png.rend(), name.rbegin(),
                    [](char a, char b) { return a == (b >= 'A' && b <= 'Z' ? b - 'A' + 'a' : b); })) {
        return false;
    }
    bool wanted = false;
    {
        std::lock_guard lock(prefetchMutex_);
        // False when the map is full or already holds the name. The file is still opened below,
        // since the result tells whether it can be found.
        wanted = prefetched_.size() < MAX_PREFETCHED && prefetched_.count(name) == 0;
    }
    // The file is read here, so what getImage takes is the file as it is now; the pool only
    // decodes. A file that cannot be opened is left to getImage (which logs it).
    Opened opened = open(archive_, dataDir_, name, nullptr);
    if (!opened.stream) {
        return false;
    }
    if (!wanted) {
        return true;
    }
    // The job is a copyable std::function, so the bytes sit behind a shared pointer and copies of
    // the job share them. An empty optional becomes a null image.
    auto bytes = std::make_shared<const std::optional<std::vector<uint8_t>>>(core::PngDecoder::read(*opened.stream, name));
    std::lock_guard lock(prefetchMutex_);
    // Looked up again because the lock was released during the read and another thread may have
    // queued the name.
    if (prefetched_.count(name) == 0) {
        prefetched_.emplace(name, pool_.submit([bytes, name]() -> ImagePtr {
            return *bytes ? core::PngDecoder::decode(**bytes, name) : nullptr;
        }));
    }
    return true;
}

void DataManager::dropPrefetched() {
    // Declared before the lock, so it is destroyed after the mutex is released and the futures are
    // let go outside it.
    std::unordered_map<std::string, std::shared_future<ImagePtr>> dropped;
    std::lock_guard lock(prefetchMutex_);
    dropped.swap(prefetched_);
}

::kq::engine::ResourcePtr DataManager::getResource(const std::string& name) {
    std::string failure;
    Opened opened = open(archive_, dataDir_, name, &failure);
    if (!opened.stream) {
        if (!failure.empty()) {
            Log::error(this, failure);
        }
        return nullptr;
    }
    return std::make_shared<Resource>(weak_from_this(), std::move(opened.stream), opened.size,
                                      name);
}

// With a counter of 3, ids 0 to 2 are accepted, while -1 and 3 are refused.
bool DataManager::loadResource(int32_t id) {
    if (id < 0 || id >= resID_.load()) {
        Log::warning(this, "img failed to load : " + std::to_string(id));
        return false;
    }
    return true;
}

int32_t DataManager::getResID() const {
    // The counter the system shows is 32 bits; it wraps like one.
    return static_cast<int32_t>(static_cast<uint32_t>(resID_.load()));
}

}  // namespace kq::desktop::engine
