#include "engine/vo/VOLocaleText.h"

#include "engine/engine/LocaleManager.h"
#include "engine/xml/Attributes.h"

namespace kq::vo {

VOLocaleText::VOLocaleText() = default;

VOLocaleText::VOLocaleText(int32_t px, int32_t py, int32_t pz) : VOText(px, py, pz) {}

bool VOLocaleText::checkLocale() {
    const auto current = engine::LocaleManager::locale();
    if (!name || !current || current == locale_.lock()) {
        return false;
    }
    locale_ = current;
    // A missing entry is logged by the language; the text stays as it was.
    if (const auto entry = current->get(*name)) {
        VOString::set(entry->getFonts(), entry->getValue(), params);
    }
    return true;
}

void VOLocaleText::setName(const Text& n) {
    name = n;
    locale_.reset();
}

void VOLocaleText::setParams(const Params& p) {
    params = p;
    const auto current = engine::LocaleManager::locale();
    locale_ = current;
    if (!name || !current) {
        return;
    }
    if (const auto entry = current->get(*name)) {
        parse(entry->getValue(), params);
    }
}

int32_t VOLocaleText::getWidth() {
    checkLocale();
    return VOText::getWidth();
}

int32_t VOLocaleText::getHeight() {
    checkLocale();
    return VOText::getHeight();
}

void VOLocaleText::draw(core::Render& render, int px, int py) {
    checkLocale();
    VOText::draw(render, px, py);
}

void VOLocaleText::init(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>& res) {
    VOText::init(a, res);
    if (const auto n = a.getValue("name")) {
        name = *n;
    }
}

}  // namespace kq::vo
