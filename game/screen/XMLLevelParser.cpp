#include "game/screen/XMLLevelParser.h"

#include <utility>

#include "engine/engine/DataManager.h"
#include "engine/engine/DataRes.h"
#include "engine/screen/ScreenXMLParser.h"
#include "engine/util/Ascii.h"
#include "engine/xml/SAXParser.h"

namespace game::vn::screen {

XMLLevelParser::XMLLevelParser(std::shared_ptr<kq::engine::DataRes> res) : res(std::move(res)) {}

std::optional<kq::xml::InputSource> XMLLevelParser::getResource(const std::string& name) {
    // Level files are bounded as the screen builder bounds them.
    return kq::screen::ScreenXMLParser::OpenBounded(res, name);
}

kq::xml::Attributes XMLLevelParser::load(const std::string& file, const std::shared_ptr<kq::engine::DataRes>& res) {
    XMLLevelParser handler(res);
    if (auto source = handler.getResource(file)) {
        kq::xml::SAXParser parser;
        // A reading that stops early is logged by the reader; what was read before counts.
        parser.parse(std::move(*source), handler);
    }
    return handler.atts;
}

void XMLLevelParser::startElement(const std::string& name, kq::xml::Attributes& attributes) {
    if (!kq::util::Ascii::equalsIgnoreCase(name, "param")) {
        return;
    }
    for (const auto& [key, text] : attributes.values()) {
        if (key.rfind("level.", 0) == 0) {
            atts.set(key, text);
        }
    }
}

}  // namespace game::vn::screen
