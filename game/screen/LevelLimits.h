#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kq::xml {
class Attributes;
}
namespace kq::engine {
class DataRes;
}
namespace game::vn::vo {
class Scene;
}

namespace game::vn::screen {

// The ranges a level's figures must keep so that a level can be won and ends within its
// time: the score sums costs, tips and bonuses in 32 bits, and the HUD counts the booked
// points up one step a frame, so a huge cost or tip would make the results wait for hours.
// The level tool refuses the same ranges (tools/levels/limits.tsv, kept equal by a test).
class LevelLimits {
public:
    enum class Element { Param, Service, Client };
    struct Range {
        Element element;
        std::string_view key;
        double lowest;
        double highest;
    };

    static const std::vector<Range>& ranges();
    static std::string_view elementName(Element element);
    // One line per value of `values` outside its range for `element` (or not a number),
    // naming `where`, the key and the value: empty when all fit. Absent keys are not checked.
    static std::vector<std::string> check(Element element, const std::string& where, const kq::xml::Attributes& values);
    // The same for one value already read.
    static std::vector<std::string> check(Element element, const std::string& where, std::string_view key, double value);
    // Every figure of a built level: its parameters, its client templates and its services.
    static std::vector<std::string> checkLevel(const kq::xml::Attributes& params, kq::engine::DataRes& res,
                                               vo::Scene& scene);
};

}  // namespace game::vn::screen
