#include "game/screen/AddProfile.h"

#include "engine/engine/Storage.h"
#include "engine/ivo/IVObject.h"

namespace game::vn::screen {

AddProfile::AddProfile() : XMLScreen(FILE) {}

void AddProfile::init() {
    XMLScreen::init();
    const auto storage = kq::engine::Storage::getInstance();
    const bool any = storage && !storage->getProfiles().empty();
    if (const auto cancel = std::dynamic_pointer_cast<kq::ivo::IVObject>(getByName("cancel"))) {
        cancel->setEnabled(any);
    }
}

}  // namespace game::vn::screen
