#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Image.h"
#include "engine/engine/DataManager.h"

namespace kq::test {

// An in-memory resource service: files and images by their exact name. The scopes do the
// searching; this records every name asked for, so tests can check the search order.
class MemoryDataManager : public engine::DataManager {
public:
    // A new service installed as the engine's DataManager (DataManager::Reset removes it).
    static std::shared_ptr<MemoryDataManager> install();

    void addFile(const std::string& name, const std::string& content);
    void addImage(const std::string& name, std::shared_ptr<core::Image> image);
    void remove(const std::string& name);
    // Bytes the streams of `name` handed out so far (in blocks of 4 KB: what the readers took
    // in, rounded up to a block), over every opening of it.
    int64_t bytesRead(const std::string& name) const;

    // Every name asked for through getResource/getImage, in order.
    std::vector<std::string> requests() const;
    void clearRequests();
    // How many times getImage found `name`.
    int imageLoads(const std::string& name) const;

    std::shared_ptr<core::Image> getImage(const std::string& name) override;
    engine::ResourcePtr getResource(const std::string& name) override;
    // Notes the name; true when an image of that name is there.
    bool prefetchImage(const std::string& name) override;
    // Every name asked for through prefetchImage, in order (not among requests()).
    std::vector<std::string> prefetches() const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::shared_ptr<const std::string>> files_;
    std::map<std::string, std::shared_ptr<std::atomic<int64_t>>> read_;
    std::map<std::string, std::shared_ptr<core::Image>> images_;
    std::map<std::string, int> loads_;
    std::vector<std::string> requests_;
    std::vector<std::string> prefetches_;
};

}  // namespace kq::test
