#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/engine/DataRes.h"
#include "engine/xml/SAXHandler.h"

namespace kq::game::stats {

class Stats;

// Reads a statistics definition file into a set. Three elements matter, in document order
// and whatever their nesting (names without regard to case): "values" (each attribute sets
// one value), "trigger" (one trigger) and "init" (the set's settings). A number that cannot
// be read ends the reading of the file; what was delivered before it stays.
class XMLStatsParser : public kq::xml::SAXHandler {
public:
    XMLStatsParser(std::shared_ptr<Stats> stats, std::shared_ptr<kq::engine::DataRes> res);

    // Reads the set's file through the set's scope into the set; answers the set. A file the
    // scope cannot find leaves the set as it was (the scope logs the miss).
    static std::shared_ptr<Stats> load(const std::shared_ptr<Stats>& set);

    void startElement(const std::string& name, kq::xml::Attributes& attributes) override;
    // Included files come from the same scope.
    std::optional<kq::xml::InputSource> getResource(const std::string& name) override;

private:
    std::shared_ptr<Stats> stats_;
    std::shared_ptr<kq::engine::DataRes> res_;
};

}  // namespace kq::game::stats
