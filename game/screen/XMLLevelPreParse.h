#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/xml/SAXHandler.h"

namespace kq::engine {
class DataRes;
}

namespace game::vn::screen {

// Tells whether a level file holds a given element (a "concert" needs the music-style
// choice before the level starts). The whole file is always read.
class XMLLevelPreParse : public kq::xml::SAXHandler {
public:
    XMLLevelPreParse() = default;
    ~XMLLevelPreParse() override = default;

    // True when some element of `file` has the tag `name` (ASCII case folded); false when
    // the file cannot be found or read, so the level starts without the extra step.
    bool hasSerive(const std::string& name, const std::string& file, const std::shared_ptr<kq::engine::DataRes>& res);
    // The same with a fresh scope whose only search folder is "game".
    static bool levelHas(const std::string& name, int32_t level);
    // "screen/game/level." + n + ".xml".
    static std::string levelFile(int32_t level);

    std::optional<kq::xml::InputSource> getResource(const std::string& name) override;
    void startElement(const std::string& name, kq::xml::Attributes& attributes) override;

private:
    std::shared_ptr<kq::engine::DataRes> res;
    std::string sname;
    bool result = false;
};

}  // namespace game::vn::screen
