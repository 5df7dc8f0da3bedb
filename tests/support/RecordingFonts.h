#pragma once

#include <memory>
#include <set>
#include <string>

#include "engine/engine/FontManager.h"
#include "headless/FakeFont.h"

namespace kq::test {

// A font service for tests over real font files: every "sysfont" element is answered by a
// FakeFont 12 px a character and as high as the element's size, named after its file; the
// file names met are kept, so a test can check that the program ships them.
class RecordingFonts : public engine::FontManager {
public:
    SystemFontPtr getSystemFont() override { return std::make_shared<FakeFont>(); }
    SystemFontPtr getSystemFont(const xml::Attributes& record, const engine::DataResPtr&) override;

    std::set<std::string> files;
};

}  // namespace kq::test
