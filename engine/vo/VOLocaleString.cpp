#include "engine/vo/VOLocaleString.h"

#include "engine/engine/LocaleManager.h"
#include "engine/util/StringUtil.h"
#include "engine/xml/Attributes.h"

namespace kq::vo {

VOLocaleString::VOLocaleString() = default;

VOLocaleString::VOLocaleString(int32_t px, int32_t py, int32_t pz) : VOString(px, py, pz) {}

bool VOLocaleString::checkLocale() {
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

void VOLocaleString::setName(const Text& n) {
    name = n;
    locale_.reset();
}

void VOLocaleString::setParams(const Params& p) {
    params = p;
    locale_.reset();
}

void VOLocaleString::set(const Text& n, const Params& p) {
    setParams(p);
    setName(n);
}

int32_t VOLocaleString::getWidth() {
    checkLocale();
    return VOString::getWidth();
}

int32_t VOLocaleString::getHeight() {
    checkLocale();
    return VOString::getHeight();
}

void VOLocaleString::draw(core::Render& render, int px, int py) {
    checkLocale();
    VOString::draw(render, px, py);
}

void VOLocaleString::init(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>& res) {
    VOString::init(a, res);
    if (const auto p = a.getValue("params")) {
        setParams(util::StringUtil::split(*p, " "));
    }
    if (const auto n = a.getValue("name")) {
        setName(*n);
    } else {
        setName(name);
    }
    checkLocale();
}

}  // namespace kq::vo
