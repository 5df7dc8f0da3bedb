/*
 * Links a font name to a FakeFont in two steps: add() puts the font in the manager's map and
 * writes a small resource file for it. The sysfont element in that file carries the same name,
 * which the manager then looks up in the map.
 */
#include "tests/support/TestFonts.h"

#include <mutex>

#include "engine/engine/DataManager.h"
#include "engine/engine/DataRes.h"
#include "engine/xml/Attributes.h"

namespace kq::test {

class TestFonts::Manager : public engine::FontManager {
public:
    SystemFontPtr getSystemFont() override { return system; }
    SystemFontPtr getSystemFont(const xml::Attributes& record, const engine::DataResPtr&) override {
        std::lock_guard lock(mutex);
        const auto it = fonts.find(record.get("name", ""));
        // A name that was never added gives null, not the system font.
        return it == fonts.end() ? nullptr : it->second;
    }

    std::mutex mutex;
    std::map<std::string, std::shared_ptr<FakeFont>> fonts;
    std::shared_ptr<FakeFont> system = std::make_shared<FakeFont>(10, 20, "system");
};

TestFonts::TestFonts() : files_(MemoryDataManager::install()), manager_(std::make_shared<Manager>()) {
    engine::FontManager::Init(manager_);
    engine::FontManager::Init(std::make_shared<engine::DataRes>("fonts"));
}

TestFonts::~TestFonts() {
    engine::FontManager::Reset();
    engine::DataManager::Reset();
}

std::shared_ptr<FakeFont> TestFonts::add(const std::string& name, int charWidth, int height) {
    auto font = std::make_shared<FakeFont>(charWidth, height, name);
    {
        std::lock_guard lock(manager_->mutex);
        // Adding a name again replaces its font: the earlier pointer stays valid for its holder,
        // but lookups here return the new one.
        manager_->fonts[name] = font;
    }
    files_->addFile("fonts/" + name + ".xml", "<sysfont name=\"" + name + "\"/>");
    return font;
}

std::shared_ptr<FakeFont> TestFonts::system() const { return manager_->system; }

}  // namespace kq::test
