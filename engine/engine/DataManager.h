#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Image.h"
#include "engine/core/Object.h"

namespace kq::engine {

// The resource service: turns a relative resource name ("/" separators) into an opened byte
// stream or a decoded image. The desktop layer implements it; resource scopes (DataRes) are
// its only callers in the engine. Neither operation reports a miss itself.
class DataManager : public std::enable_shared_from_this<DataManager> {
public:
    class Resource;

    DataManager() = default;
    DataManager(const DataManager&) = delete;
    DataManager& operator=(const DataManager&) = delete;
    virtual ~DataManager() = default;

    // The decoded image of that name, or null.
    virtual std::shared_ptr<core::Image> getImage(const std::string& name) = 0;
    // The opened resource of that name, or null.
    virtual std::shared_ptr<Resource> getResource(const std::string& name) = 0;
    // A hint that getImage(name) follows soon: a service may begin decoding the image now, on
    // threads of its own, for that call to take. True when the name exists and is being made
    // ready; false (this default: a service that does not prefetch) says nothing about it.
    virtual bool prefetchImage(const std::string& name) {
        (void)name;
        return false;
    }
    // Forgets what was prefetched and not taken (a screen's building has ended).
    virtual void dropPrefetched() {}

    // The one installed service (null until Init).
    static void Init(std::shared_ptr<DataManager> manager);
    static void Reset();
    static std::shared_ptr<DataManager> getInstance();
};

// One opened resource: its byte stream, its length (-1 when unknown), the path under which it
// was found (or none) and the service that opened it. Whoever receives it owns the stream and
// drops it when done reading.
class DataManager::Resource : public core::Object {
public:
    // Size = what the stream reports as readable at once (-1 when it cannot tell).
    Resource(std::weak_ptr<DataManager> service, std::unique_ptr<std::istream> stream);
    Resource(std::weak_ptr<DataManager> service, std::unique_ptr<std::istream> stream,
             int64_t size);
    Resource(std::weak_ptr<DataManager> service, std::unique_ptr<std::istream> stream,
             int64_t size, std::optional<std::string> path);

    // The stream, or null after it was taken or never set.
    std::istream* getStream() const { return stream_.get(); }
    // Hands the stream over to the reader.
    std::unique_ptr<std::istream> takeStream() { return std::move(stream_); }
    int64_t getSize() const { return size_; }
    const std::optional<std::string>& getPath() const { return path_; }
    std::shared_ptr<DataManager> getService() const { return service_.lock(); }

    void setPath(std::optional<std::string> path) { path_ = std::move(path); }
    void setStream(std::unique_ptr<std::istream> stream) { stream_ = std::move(stream); }

    // Identity, then "[path=" + path + " size=" + size + " is=" + stream + "]".
    std::string toString() const override;

private:
    std::weak_ptr<DataManager> service_;
    std::unique_ptr<std::istream> stream_;
    int64_t size_;
    std::optional<std::string> path_;
};

using ResourcePtr = std::shared_ptr<DataManager::Resource>;

}  // namespace kq::engine
