/*
 * Installs an in-memory data service, fills it with fake pictures and builds attribute records for
 * the objects under test.
 */
#include "support/PictureScope.h"

#include "engine/engine/DataManager.h"

namespace kq::test {

PictureScope::PictureScope()
    : files_(MemoryDataManager::install()), scope_(std::make_shared<engine::DataRes>()) {}

PictureScope::~PictureScope() { engine::DataManager::Reset(); }

std::shared_ptr<FakeImage> PictureScope::add(const std::string& name, int w, int h) {
    auto image = FakeImage::create(w, h, name);
    // The service and the caller share one image, so later drawing by the caller shows in the
    // stored picture.
    files_->addImage(name, image);
    return image;
}

std::shared_ptr<FakeImage> PictureScope::addSheet(const std::string& name, int cols, int rows,
                                                  int fw, int fh) {
    auto image = add(name, cols * fw, rows * fh);
    for (int y = 0; y < rows * fh; ++y) {
        for (int x = 0; x < cols * fw; ++x) {
            // Frames count row by row from 0: with 3 columns of 10x10 frames, pixel (25, 12) is in
            // frame 1 * 3 + 2 = 5, stored as 0xFF000006.
            const int frame = (y / fh) * cols + x / fw;
            image->setRGB(x, y, 0xFF000000u | static_cast<uint32_t>(frame + 1));
        }
    }
    return image;
}

xml::Attributes record(std::initializer_list<std::pair<const char*, const char*>> values) {
    xml::Attributes a;
    for (const auto& [name, value] : values) {
        a.set(name, value);
    }
    return a;
}

}  // namespace kq::test
