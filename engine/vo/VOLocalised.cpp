/*
 * Refreshes a localised text lazily: size queries and draws first run checkLocale, which refills
 * the text object when the current language differs from the recorded one, and only then does the
 * base measure or paint.
 */
#include "engine/vo/VOLocalised.h"

#include "engine/engine/LocaleManager.h"
#include "engine/vo/VOString.h"
#include "engine/vo/VOText.h"

namespace kq::vo {

template <class Base>
bool VOLocalised<Base>::checkLocale() {
    const auto current = engine::LocaleManager::locale();
    // lock() gives null after setName or once the recorded language is gone, so the entry is then
    // fetched.
    if (!name || !current || current == locale_.lock()) {
        return false;
    }
    locale_ = current;
    // A missing entry is logged by the language; the text stays as it was.
    if (const auto entry = current->get(*name)) {
        this->VOString::set(entry->getFonts(), entry->getValue(), params);
    }
    return true;
}

template <class Base>
void VOLocalised<Base>::setName(const Text& n) {
    name = n;
    locale_.reset();
}

template <class Base>
int32_t VOLocalised<Base>::getWidth() {
    checkLocale();
    return Base::getWidth();
}

template <class Base>
int32_t VOLocalised<Base>::getHeight() {
    checkLocale();
    return Base::getHeight();
}

template <class Base>
void VOLocalised<Base>::draw(core::Render& render, int px, int py) {
    checkLocale();
    Base::draw(render, px, py);
}

// The bodies live in this .cpp, so another base needs its own line here to link.
template class VOLocalised<VOString>;
template class VOLocalised<VOText>;

}  // namespace kq::vo
