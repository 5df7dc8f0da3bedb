#pragma once

#include <memory>
#include <string>

#include "headless/FolderDataManager.h"

namespace kq::test {

// The packaged files with every picture made opaque, so a button's picture takes the pointer
// anywhere on its rectangle (tests that click or hover by rectangles).
class OpaqueFolderData : public FolderDataManager {
public:
    OpaqueFolderData() : FolderDataManager(packagedData()) {}
    std::shared_ptr<kq::core::Image> getImage(const std::string& name) override;
};

}  // namespace kq::test
