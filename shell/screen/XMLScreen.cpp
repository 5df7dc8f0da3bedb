#include "shell/screen/XMLScreen.h"

#include "engine/xml/Attributes.h"

namespace game::screen {

void XMLScreen::init() {
    if (xmlFileName) {
        // A missing file is reported by the scope; the screen then simply stays empty.
        load(*xmlFileName);
    }
    std::optional<std::string> cursor;
    if (const auto& record = params()) {
        cursor = record->getValue("cursor");
    }
    setDefaultCursor(cursor);
}

}  // namespace game::screen
