/*
 * Turns the elements of a statistics definition into values, triggers and settings of one set.
 * load() pairs the set with its own resource scope and lets the SAX reader call startElement() in
 * document order, so an element acts on what earlier ones left in the set.
 */
#include "shell/stats/XMLStatsParser.h"

#include <utility>

#include "engine/engine/DataRes.h"
#include "engine/util/Ascii.h"
#include "engine/xml/Attributes.h"
#include "engine/xml/SAXParser.h"
#include "shell/stats/Stats.h"
#include "shell/stats/Trigger.h"

namespace kq::game::stats {

using util::Ascii;

XMLStatsParser::XMLStatsParser(std::shared_ptr<Stats> stats, std::shared_ptr<kq::engine::DataRes> res)
    : stats_(std::move(stats)), res_(std::move(res)) {}

std::optional<kq::xml::InputSource> XMLStatsParser::getResource(const std::string& name) {
    return kq::engine::DataRes::OpenSource(res_, name);
}

std::shared_ptr<Stats> XMLStatsParser::load(const std::shared_ptr<Stats>& set) {
    if (!set || !set->getXmlFile()) return set;
    XMLStatsParser handler(set, set->getRes());
    auto source = handler.getResource(*set->getXmlFile());
    if (!source) return set;
    kq::xml::SAXParser parser;
    // The reader logs what ends the reading early; the set keeps what it received.
    parser.parse(std::move(*source), handler);
    return set;
}

void XMLStatsParser::startElement(const std::string& name, kq::xml::Attributes& attributes) {
    if (Ascii::equalsIgnoreCase(name, "values")) {
        for (const auto& [key, text] : attributes.values()) {
            (void)text;
            // C++17 evaluates the right side first, so an unreadable number throws before get()
            // can create the value. get() also searches related sets, so the number may land in a
            // value of another set.
            stats_->get(key)->value = attributes.get(key, 0.0f);
        }
    } else if (Ascii::equalsIgnoreCase(name, "trigger")) {
        auto trigger = std::make_shared<Trigger>(attributes.getValue("name"), stats_);
        // init() runs before add(), so conditions and event are complete when the set receives the
        // trigger.
        trigger->init(attributes, res_);
        stats_->add(trigger);
    } else if (Ascii::equalsIgnoreCase(name, "init")) {
        stats_->init(attributes, res_);
    }
}

}  // namespace kq::game::stats
