/*
 * Scans a level's XML for a tag before the level is played. hasSerive stores the scope and the
 * wanted tag, opens the file through getResource and hands itself to a SAX parser, whose
 * startElement calls raise the result flag.
 */
#include "game/screen/XMLLevelPreParse.h"

#include <utility>

#include "engine/engine/DataManager.h"
#include "engine/engine/DataRes.h"
#include "engine/screen/ScreenXMLParser.h"
#include "engine/util/Ascii.h"
#include "engine/xml/SAXParser.h"

namespace game::vn::screen {

std::string XMLLevelPreParse::levelFile(int32_t level) { return "screen/game/level." + std::to_string(level) + ".xml"; }

bool XMLLevelPreParse::levelHas(const std::string& name, int32_t level) {
    XMLLevelPreParse pre;
    return pre.hasSerive(name, levelFile(level), std::make_shared<kq::engine::DataRes>("game"));
}

std::optional<kq::xml::InputSource> XMLLevelPreParse::getResource(const std::string& name) {
    // Level files are bounded as the screen builder bounds them.
    return kq::screen::ScreenXMLParser::OpenBounded(res, name);
}

bool XMLLevelPreParse::hasSerive(const std::string& name, const std::string& file,
                                 const std::shared_ptr<kq::engine::DataRes>& scope) {
    // These fields come first because getResource opens through res and startElement compares with
    // sname; clearing result lets one object be asked again.
    res = scope;
    sname = name;
    result = false;
    auto source = getResource(file);
    if (!source) {
        return false;
    }
    kq::xml::SAXParser parser;
    // A tag matched before the parse failed does not count.
    if (!parser.parse(std::move(*source), *this)) {
        // An unreadable file leaves the level without the extra step.
        return false;
    }
    return result;
}

void XMLLevelPreParse::startElement(const std::string& name, kq::xml::Attributes& attributes) {
    (void)attributes;
    if (kq::util::Ascii::equalsIgnoreCase(name, sname)) {
        result = true;
    }
}

}  // namespace game::vn::screen
