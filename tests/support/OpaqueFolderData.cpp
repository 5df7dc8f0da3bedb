/*
 * Paints each FakeImage opaque white as it is fetched; a null or another image type passes through
 * unchanged.
 */
#include "tests/support/OpaqueFolderData.h"

#include "headless/FakeImage.h"

namespace kq::test {

std::shared_ptr<kq::core::Image> OpaqueFolderData::getImage(const std::string& name) {
    auto image = FolderDataManager::getImage(name);
    if (const auto fake = std::dynamic_pointer_cast<FakeImage>(image)) {
        fake->clear(0xFFFFFFFF);
    }
    return image;
}

}  // namespace kq::test
