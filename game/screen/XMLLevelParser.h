#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/xml/Attributes.h"
#include "engine/xml/SAXHandler.h"

namespace kq::engine {
class DataRes;
}

namespace game::vn::screen {

// Reads a level's "level." parameters before the level itself is loaded: the map records a
// level's score thresholds when it becomes the newest open one.
class XMLLevelParser : public kq::xml::SAXHandler {
public:
    XMLLevelParser(std::shared_ptr<kq::engine::DataRes> res);
    ~XMLLevelParser() override = default;

    // Every attribute of every "param" element of `file` whose name begins with "level.",
    // under its full name; empty when the file cannot be found or read.
    static kq::xml::Attributes load(const std::string& file, const std::shared_ptr<kq::engine::DataRes>& res);

    std::optional<kq::xml::InputSource> getResource(const std::string& name) override;
    void startElement(const std::string& name, kq::xml::Attributes& attributes) override;

    const kq::xml::Attributes& result() const { return atts; }

private:
    std::shared_ptr<kq::engine::DataRes> res;
    kq::xml::Attributes atts;
};

}  // namespace game::vn::screen
