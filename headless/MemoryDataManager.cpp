#include "headless/MemoryDataManager.h"

#include <sstream>

namespace kq::test {

std::shared_ptr<MemoryDataManager> MemoryDataManager::install() {
    auto manager = std::make_shared<MemoryDataManager>();
    engine::DataManager::Init(manager);
    return manager;
}

void MemoryDataManager::addFile(const std::string& name, const std::string& content) {
    std::lock_guard lock(mutex_);
    files_[name] = content;
}

void MemoryDataManager::addImage(const std::string& name, std::shared_ptr<core::Image> image) {
    std::lock_guard lock(mutex_);
    images_[name] = std::move(image);
}

void MemoryDataManager::remove(const std::string& name) {
    std::lock_guard lock(mutex_);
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
    return std::make_shared<engine::DataManager::Resource>(
        weak_from_this(), std::make_unique<std::istringstream>(it->second),
        static_cast<int64_t>(it->second.size()), name);
}

}  // namespace kq::test
