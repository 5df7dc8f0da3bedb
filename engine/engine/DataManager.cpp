/*
 * Holds the one installed resource service in a process-wide slot and implements the opened
 * resource that a service hands out. A resource owns its stream and refers to its service only
 * weakly, so an unread resource does not keep the service alive.
 */
#include "engine/engine/DataManager.h"

#include <cstdio>

#include "engine/engine/ServiceInstance.h"

namespace kq::engine {

namespace {

ServiceInstance<DataManager>& dataManagerSlot() {
    static ServiceInstance<DataManager> instance;
    return instance;
}

// A missing stream or stream buffer and a negative answer all become -1, the mark for an unknown
// size; 0 is kept as a real answer.
int64_t readableAtOnce(std::istream* stream) {
    if (stream == nullptr || stream->rdbuf() == nullptr) {
        return -1;
    }
    const std::streamsize avail = stream->rdbuf()->in_avail();
    return avail < 0 ? -1 : static_cast<int64_t>(avail);
}

}  // namespace

void DataManager::Init(std::shared_ptr<DataManager> manager) { dataManagerSlot().set(std::move(manager)); }

void DataManager::Reset() { dataManagerSlot().reset(); }

std::shared_ptr<DataManager> DataManager::getInstance() { return dataManagerSlot().get(); }

DataManager::Resource::Resource(std::weak_ptr<DataManager> service,
                                std::unique_ptr<std::istream> stream)
    : service_(std::move(service)), stream_(std::move(stream)) {
    // Measured through the member, because the parameter was emptied by the move above.
    size_ = readableAtOnce(stream_.get());
}

DataManager::Resource::Resource(std::weak_ptr<DataManager> service,
                                std::unique_ptr<std::istream> stream, int64_t size)
    : service_(std::move(service)), stream_(std::move(stream)), size_(size) {}

DataManager::Resource::Resource(std::weak_ptr<DataManager> service,
                                std::unique_ptr<std::istream> stream, int64_t size,
                                std::optional<std::string> path)
    : service_(std::move(service)), stream_(std::move(stream)), size_(size),
      path_(std::move(path)) {}

std::string DataManager::Resource::toString() const {
    std::string is = "null";
    if (stream_) {
        // 32 characters are enough: "istream@" takes 8, a 64-bit address at most 16 hex digits,
        // and the end mark 1. Once the stream is taken, the text says "is=null" but keeps the
        // size.
        char buf[32];
        std::snprintf(buf, sizeof buf, "istream@%jx",
                      static_cast<uintmax_t>(reinterpret_cast<std::uintptr_t>(stream_.get())));
        is = buf;
    }
    return Object::toString() + "[path=" + (path_ ? *path_ : std::string("null")) +
           " size=" + std::to_string(size_) + " is=" + is + "]";
}

}  // namespace kq::engine
