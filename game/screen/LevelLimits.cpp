/*
 * Compares level figures with one table of inclusive ranges and returns a readable line for each
 * figure that does not fit. Raw attributes are parsed from text first, while figures of built
 * services arrive as numbers; both paths pick rows by element and key and share the same message
 * form. checkLevel gathers the lines for parameters, client templates and services and adds those
 * of ClientTemplateCheck. Nothing is corrected or thrown here, so the caller decides what a
 * non-empty list means.
 */
#include "game/screen/LevelLimits.h"

#include <cmath>
#include <cstdlib>

#include "engine/util/Numbers.h"
#include "engine/engine/DataRes.h"
#include "engine/xml/Attributes.h"
#include "game/screen/ClientTemplateCheck.h"
#include "game/vo/Hud.h"
#include "game/vo/Scene.h"
#include "game/vo/Service.h"

namespace game::vn::screen {

namespace {

using E = LevelLimits::Element;

// Whole numbers print without a fraction, so 3600.0 gives "3600". The bound of 1e15 keeps the cast
// within long long; infinity equals its own floor but fails that bound and goes to floatToText.
std::string numberText(double value) {
    if (std::isnan(value)) return "NaN";
    if (value == std::floor(value) && std::fabs(value) < 1e15) {
        return std::to_string(static_cast<long long>(value));
    }
    return kq::util::Numbers::floatToText(static_cast<float>(value));
}

std::string outside(const std::string& where, const LevelLimits::Range& r, const std::string& shown) {
    return where + ": " + std::string(r.key) + "=" + shown + " outside " + numberText(r.lowest) + ".." +
           numberText(r.highest);
}

}  // namespace

const std::vector<LevelLimits::Range>& LevelLimits::ranges() {
    // Built once, on the first call. The row order is also the order of the messages, and a key
    // without a row is not checked at all.
    static const std::vector<Range> table = {
        {E::Param, "level.time", 3, 3600},
        {E::Param, "level.goal", 1, 1000000},
        {E::Param, "level.expert", 1, 1000000},
        {E::Param, "level.master", 1, 1000000},
        {E::Param, "progression.tips.a1", 0, 1000},
        {E::Param, "progression.tips.d", 0, 100},
        {E::Param, "progression.clicks.b1", 0.1, 1000},
        {E::Param, "progression.clicks.q", 0, 100},
        // The HUD names the n-th completed chain by the text "hud.sign<n>", and the languages
        // have "hud.sign1" to "hud.sign15": a longer chain would ask for a text that is not there.
        {E::Param, "progression.length", 1, 16},
        {E::Param, "progression.overtips", 0, 100},
        {E::Param, "score.increment.ms", vo::Hud::kIncrementMsLeast, vo::Hud::kIncrementMsMost},
        {E::Param, "clientsAtStart", 0, 100},
        {E::Param, "min.client.service.count", 0, 16},
        {E::Param, "max.client.service.count", 0, 16},
        {E::Service, "service.cost", 0, 10000},
        {E::Service, "service.time", 0.1, 600},
        {E::Service, "service.joy", 0, 10},
        {E::Client, "tips", 0, 10},
        {E::Client, "joy", 0, 10},
        {E::Client, "patience", 0.1, 600},
        {E::Client, "time", 1, 600000},
    };
    return table;
}

std::string_view LevelLimits::elementName(Element element) {
    switch (element) {
        case E::Param: return "param";
        case E::Service: return "service";
        case E::Client: return "client";
    }
    return "";
}

std::vector<std::string> LevelLimits::check(Element element, const std::string& where,
                                            const kq::xml::Attributes& values) {
    std::vector<std::string> out;
    for (const auto& r : ranges()) {
        if (r.element != element) continue;
        const auto text = values.getValue(r.key);
        // An absent key is skipped, so a level may leave a figure to its default without being
        // reported.
        if (!text) continue;
        // Read as the widest form the game takes (decimal, "0x" hexadecimal or floating).
        const char* begin = text->c_str();
        char* end = nullptr;
        double value = 0;
        // The prefix is skipped by hand and the rest read in base 16: "0x10" gives 16.
        if (text->rfind("0x", 0) == 0) {
            value = static_cast<double>(std::strtoll(begin + 2, &end, 16));
        } else {
            value = std::strtod(begin, &end);
        }
        while (end != nullptr && (*end == ' ' || *end == '\t')) ++end;
        // Only the text shown in the message is cut, to 40 characters and three dots; the number
        // was read from the full text.
        std::string shown = text->size() > 40 ? text->substr(0, 40) + "..." : *text;
        // Characters left over after the number and its trailing blanks make the value unfit: "12
        // " passes as 12, "12abc" is refused.
        if (end == begin || end == nullptr || *end != '\0') {
            out.push_back(where + ": " + std::string(r.key) + "=" + shown + " is not a number");
        } else if (!(value >= r.lowest && value <= r.highest)) {
            out.push_back(outside(where, r, shown));
        }
    }
    return out;
}

std::vector<std::string> LevelLimits::check(Element element, const std::string& where, std::string_view key,
                                            double value) {
    // A cost of 20000 for a service called x gives "service x: service.cost=20000 outside
    // 0..10000". A key that has no row for this element gives an empty list, the same as a value
    // that fits.
    for (const auto& r : ranges()) {
        if (r.element == element && r.key == key && !(value >= r.lowest && value <= r.highest)) {
            return {outside(where, r, numberText(value))};
        }
    }
    return {};
}

std::vector<std::string> LevelLimits::checkLevel(const kq::xml::Attributes& params, kq::engine::DataRes& res,
                                                 vo::Scene& scene) {
    std::vector<std::string> bad;
    const auto add = [&bad](const std::vector<std::string>& lines) { bad.insert(bad.end(), lines.begin(), lines.end()); };
    add(check(E::Param, "param", params));
    for (const auto name : vo::Scene::client_name) {
        // A client template that the resources do not hold is passed over here.
        if (const auto d = res.getRefData(std::string(name))) {
            add(check(E::Client, "client template " + std::string(name), *d));
        }
    }
    add(ClientTemplateCheck::problems(res));
    // Services are checked by the values the built objects return, not by attribute text, hence
    // the overload that takes a number.
    for (const auto& service : scene.getServices()) {
        if (!service) continue;
        const std::string where = "service " + service->getName();
        add(check(E::Service, where, "service.cost", service->getCost()));
        add(check(E::Service, where, "service.time", service->getServiceTime()));
        add(check(E::Service, where, "service.joy", service->getJoy()));
    }
    return bad;
}

}  // namespace game::vn::screen
