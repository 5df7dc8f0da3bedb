/*
 * Turns a font element's attributes into a FakeFont, a new one for each call, while repeated file
 * names collapse in the set.
 */
#include "tests/support/RecordingFonts.h"

#include "engine/xml/Attributes.h"

namespace kq::test {

RecordingFonts::SystemFontPtr RecordingFonts::getSystemFont(const xml::Attributes& record,
                                                            const engine::DataResPtr&) {
    const std::string file = record.get("file", std::string());
    files.insert(file);
    return std::make_shared<FakeFont>(12, record.get("size", 20), file);
}

}  // namespace kq::test
