#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/engine/DataManager.h"

namespace kq::test {

// A resource service over a real folder (the packaged data/ folder, typically), for headless
// tests that read the shipped files: files are opened from disk on demand; a PNG is answered
// as a blank FakeImage of the width and height its header gives, so pictures cost no
// decoding. Names are relative, "/"-separated, without ".." parts; anything else is a miss.
class FolderDataManager : public engine::DataManager {
public:
    explicit FolderDataManager(std::filesystem::path root);
    // A new service over `root` installed as the engine's DataManager.
    static std::shared_ptr<FolderDataManager> install(const std::filesystem::path& root);
    // The project's data/ folder (found from this source file's place in the tree).
    static std::filesystem::path packagedData();
    // The text of the packaged data file `name` ("screen/game/level.1.xml"; empty when absent),
    // for a test that serves a changed copy in its place.
    static std::string packagedText(const std::string& name);

    std::shared_ptr<core::Image> getImage(const std::string& name) override;
    engine::ResourcePtr getResource(const std::string& name) override;

    // Every name asked for that was not found, in order (images and files).
    std::vector<std::string> misses() const;
    // Every name found, in order.
    std::vector<std::string> found() const;

private:
    bool resolve(const std::string& name, std::filesystem::path& out) const;

    std::filesystem::path root_;
    mutable std::mutex mutex_;
    std::map<std::string, std::shared_ptr<core::Image>> images_;
    std::vector<std::string> misses_;
    std::vector<std::string> found_;
};

}  // namespace kq::test
