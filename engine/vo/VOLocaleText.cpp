/*
 * Lays out a multi-line localised text at once when its parameters change, leaving key and
 * language changes to the inherited checkLocale.
 */
#include "engine/vo/VOLocaleText.h"

#include "engine/engine/LocaleManager.h"
#include "engine/xml/Attributes.h"

namespace kq::vo {

void VOLocaleText::setParams(const Params& p) {
    params = p;
    const auto current = engine::LocaleManager::locale();
    // Records the language, so checkLocale does not fetch the same entry again.
    locale_ = current;
    if (!name || !current) {
        return;
    }
    if (const auto entry = current->get(*name)) {
        parse(entry->getValue(), params);
    }
}

void VOLocaleText::init(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>& res) {
    VOText::init(a, res);
    if (const auto n = a.getValue("name")) {
        name = *n;
    }
}

}  // namespace kq::vo
