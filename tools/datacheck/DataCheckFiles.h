/*
 * Serves the engine's resources from a data folder, except that a text stored in overrides is
 * served under its name instead, while pictures come straight from the folder.
 */
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>

#include "engine/engine/DataManager.h"
#include "headless/FolderDataManager.h"
#include "tools/datacheck/DataCheck.h"

namespace datacheck {

// The data folder, with files given in place of some of its own.
class DataCheck::Files : public kq::engine::DataManager {
public:
    explicit Files(const std::filesystem::path& root) : folder(std::make_shared<kq::test::FolderDataManager>(root)) {}

    std::shared_ptr<kq::core::Image> getImage(const std::string& name) override { return folder->getImage(name); }
    kq::engine::ResourcePtr getResource(const std::string& name) override {
        {
            // Guards the map while the text is looked up and copied into its own stream, so a
            // later change to overrides cannot alter a resource already handed out. The inner
            // block releases the lock before the folder is read.
            std::lock_guard lock(mutex);
            if (const auto it = overrides.find(name); it != overrides.end()) {
                return std::make_shared<kq::engine::DataManager::Resource>(
                    weak_from_this(), std::make_unique<std::istringstream>(it->second),
                    static_cast<int64_t>(it->second.size()), name);
            }
        }
        return folder->getResource(name);
    }

    std::shared_ptr<kq::test::FolderDataManager> folder;
    std::mutex mutex;
    std::map<std::string, std::string> overrides;
};

}  // namespace datacheck
