#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/engine/FontManager.h"
#include "headless/FakeFont.h"
#include "headless/MemoryDataManager.h"

namespace kq::test {

// Named fake fonts reachable through the engine's font registry, for text objects that look
// their fonts up by name. While alive it installs an in-memory resource service with one
// font file per added name ("fonts/<name>.xml" holding a sysfont element) and a font service
// that answers that element with the added FakeFont. "system" is the font given as default.
// Everything is removed again at destruction.
class TestFonts {
public:
    TestFonts();
    ~TestFonts();
    TestFonts(const TestFonts&) = delete;
    TestFonts& operator=(const TestFonts&) = delete;

    // A font of that name: every UTF-16 unit `charWidth` pixels wide, `height` high.
    std::shared_ptr<FakeFont> add(const std::string& name, int charWidth = 10, int height = 20);
    std::shared_ptr<FakeFont> system() const;
    const std::shared_ptr<MemoryDataManager>& files() const { return files_; }

private:
    class Manager;

    std::shared_ptr<MemoryDataManager> files_;
    std::shared_ptr<Manager> manager_;
};

}  // namespace kq::test
