/*
 * Serves files and images from maps and keeps a record of what was asked for and how much was
 * read. Opening a file wraps its shared bytes in a stream whose buffer hands them out block by
 * block and adds each block to a counter kept per name. One mutex guards the maps and the lists,
 * while the counters are atomic because streams advance them later, outside that lock.
 */
#include "headless/MemoryDataManager.h"

#include <algorithm>
#include <istream>
#include <streambuf>

namespace kq::test {

namespace {

// Hands out a shared file's bytes in blocks of 4 KB without a copy of the whole file, and
// counts the bytes it handed out (what a reader took in, and at most a block more).
class CountingFileBuf : public std::streambuf {
public:
    CountingFileBuf(std::shared_ptr<const std::string> bytes, std::shared_ptr<std::atomic<int64_t>> counted)
        : bytes_(std::move(bytes)), counted_(std::move(counted)) {}

protected:
    // Runs when the current block is used up, and makes the next one readable. A 5000-byte file
    // read through gives blocks of 4096 and 904 bytes, then end of file.
    int_type underflow() override {
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        if (next_ >= bytes_->size()) return traits_type::eof();
        const std::size_t n = std::min<std::size_t>(4096, bytes_->size() - next_);
        // setg takes non-const pointers; the shared bytes are only read through them.
        char* from = const_cast<char*>(bytes_->data()) + next_;
        setg(from, from, from + n);
        next_ += n;
        *counted_ += static_cast<int64_t>(n);
        return traits_type::to_int_type(*gptr());
    }

    // Readers that seek (to measure a stream, or to read a header again) find the same bytes.
    pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which) override {
        // next_ is the end of the block handed out, so the unread rest is taken off to get the
        // reader's position: 100 bytes into the first full block that is 4096 - 3996 = 100.
        const auto here = static_cast<off_type>(next_) - static_cast<off_type>(egptr() - gptr());
        const off_type base = dir == std::ios_base::beg ? 0 : dir == std::ios_base::cur ? here : static_cast<off_type>(bytes_->size());
        return seekpos(pos_type(base + off), which);
    }
    pos_type seekpos(pos_type pos, std::ios_base::openmode which) override {
        const auto at = static_cast<off_type>(pos);
        // The position just past the last byte is valid, so that seeking to the end can measure
        // the file.
        if (!(which & std::ios_base::in) || at < 0 || at > static_cast<off_type>(bytes_->size())) return pos_type(off_type(-1));
        next_ = static_cast<std::size_t>(at);
        // Dropping the block makes the next read go through underflow from the new position; bytes
        // handed out again are counted again.
        setg(nullptr, nullptr, nullptr);
        return pos;
    }

private:
    std::shared_ptr<const std::string> bytes_;
    std::shared_ptr<std::atomic<int64_t>> counted_;
    std::size_t next_ = 0;
};

// The stream that owns its buffer.
class CountingFileStream : public std::istream {
public:
    CountingFileStream(std::shared_ptr<const std::string> bytes, std::shared_ptr<std::atomic<int64_t>> counted)
        : std::istream(nullptr), buf_(std::move(bytes), std::move(counted)) {
        // The base is built before buf_, so it starts without a buffer; attaching one here also
        // clears the bad state that a null buffer sets.
        rdbuf(&buf_);
    }

private:
    CountingFileBuf buf_;
};

}  // namespace

std::shared_ptr<MemoryDataManager> MemoryDataManager::install() {
    auto manager = std::make_shared<MemoryDataManager>();
    engine::DataManager::Init(manager);
    return manager;
}

void MemoryDataManager::addFile(const std::string& name, const std::string& content) {
    std::lock_guard lock(mutex_);
    // Replacing a file stores a new string, so streams already open keep reading the old one they
    // share.
    files_[name] = std::make_shared<const std::string>(content);
}

int64_t MemoryDataManager::bytesRead(const std::string& name) const {
    std::lock_guard lock(mutex_);
    const auto it = read_.find(name);
    return it == read_.end() ? 0 : it->second->load();
}

void MemoryDataManager::addImage(const std::string& name, std::shared_ptr<core::Image> image) {
    std::lock_guard lock(mutex_);
    images_[name] = std::move(image);
}

void MemoryDataManager::remove(const std::string& name) {
    std::lock_guard lock(mutex_);
    // The counters and recorded names stay, so a test can still ask about a removed name.
    files_.erase(name);
    images_.erase(name);
}

std::vector<std::string> MemoryDataManager::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void MemoryDataManager::clearRequests() {
    std::lock_guard lock(mutex_);
    requests_.clear();
}

int MemoryDataManager::imageLoads(const std::string& name) const {
    std::lock_guard lock(mutex_);
    const auto it = loads_.find(name);
    return it == loads_.end() ? 0 : it->second;
}

std::shared_ptr<core::Image> MemoryDataManager::getImage(const std::string& name) {
    std::lock_guard lock(mutex_);
    // Noted before the lookup, so misses are recorded too.
    requests_.push_back(name);
    const auto it = images_.find(name);
    if (it == images_.end()) {
        return nullptr;
    }
    ++loads_[name];
    return it->second;
}

bool MemoryDataManager::prefetchImage(const std::string& name) {
    std::lock_guard lock(mutex_);
    prefetches_.push_back(name);
    return images_.count(name) != 0;
}

std::vector<std::string> MemoryDataManager::prefetches() const {
    std::lock_guard lock(mutex_);
    return prefetches_;
}

engine::ResourcePtr MemoryDataManager::getResource(const std::string& name) {
    std::lock_guard lock(mutex_);
    requests_.push_back(name);
    const auto it = files_.find(name);
    if (it == files_.end()) {
        return nullptr;
    }
    auto& counted = read_[name];
    // Made at the first successful opening and shared by later ones, so the total runs on across
    // streams and even after addFile replaces the content.
    if (!counted) counted = std::make_shared<std::atomic<int64_t>>(0);
    return std::make_shared<engine::DataManager::Resource>(
        weak_from_this(), std::make_unique<CountingFileStream>(it->second, counted),
        static_cast<int64_t>(it->second->size()), name);
}

}  // namespace kq::test
