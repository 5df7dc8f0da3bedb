#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "engine/engine/DataRes.h"
#include "engine/xml/Attributes.h"
#include "headless/FakeImage.h"
#include "headless/MemoryDataManager.h"

namespace kq::test {

// An in-memory resource service with a scope over it, for objects that load pictures: add
// images by name, then build objects from records in `scope`. The service is removed again
// at destruction.
class PictureScope {
public:
    PictureScope();
    ~PictureScope();
    PictureScope(const PictureScope&) = delete;
    PictureScope& operator=(const PictureScope&) = delete;

    // A transparent w by h image stored (and named) `name`.
    std::shared_ptr<FakeImage> add(const std::string& name, int w, int h);
    // A sheet of cols by rows frames of fw by fh; every pixel of frame f is
    // 0xFF000000 | (f + 1), so a pixel read names the frame it came from.
    std::shared_ptr<FakeImage> addSheet(const std::string& name, int cols, int rows, int fw,
                                        int fh);

    const std::shared_ptr<engine::DataRes>& scope() const { return scope_; }
    MemoryDataManager& files() { return *files_; }

private:
    std::shared_ptr<MemoryDataManager> files_;
    std::shared_ptr<engine::DataRes> scope_;
};

// A record from name=value pairs.
xml::Attributes record(std::initializer_list<std::pair<const char*, const char*>> values);

}  // namespace kq::test
