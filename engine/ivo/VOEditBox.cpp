/*
 * Keeps one line of editable text with its caret, selection and scroll offset, and draws it both
 * at rest and while it is edited. insert() and remove() build the new text and hand it to set(),
 * which also writes it to storage when a key is given. activate() passes the box to the host for
 * editing, deactivate() ends the editing look and finish() posts the outcome. Text positions count
 * UTF-16 units, not bytes. The lock is recursive because the locked methods call one another.
 */
#include "engine/ivo/VOEditBox.h"

#include <algorithm>
#include <climits>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Render.h"
#include "engine/engine/Application.h"
#include "engine/engine/LocaleManager.h"
#include "engine/engine/Storage.h"
#include "engine/event/KQEvent.h"
#include "engine/util/Numbers.h"
#include "engine/util/Utf16.h"
#include "engine/xml/Attributes.h"

namespace kq::ivo {

using util::Numbers;
using util::Utf16;

namespace {

// load() and store() must name the same section, or saved text would not be found again.
constexpr const char* kSection = "User";

using Guard = std::lock_guard<std::recursive_mutex>;

// Reads a text attribute over the current value.
void readText(const xml::Attributes& a, const char* name, vo::VOString::Text& field) {
    // An absent attribute leaves the field as it was, so a second init() changes just what it
    // names.
    if (auto value = a.getValue(name)) {
        field = std::move(value);
    }
}

// The first characters of `text` that take at most `units` UTF-16 units (a character is
// never split).
std::string firstUnits(const std::string& text, int32_t units) {
    std::size_t end = 0;
    int32_t taken = 0;
    while (end < text.size()) {
        const auto cp = Utf16::decode(text, end);
        // With 2 units allowed, a one-unit letter followed by a two-unit character gives the
        // letter alone, since 1 + 2 exceeds 2.
        if (taken + static_cast<int32_t>(cp.units()) > units) {
            break;
        }
        taken += static_cast<int32_t>(cp.units());
        end += cp.bytes;
    }
    return text.substr(0, end);
}

}  // namespace

VOEditBox::VOEditBox() = default;

VOEditBox::VOEditBox(int32_t px, int32_t py, int32_t pz) : vo::VOString(px, py, pz) {}

std::string VOEditBox::shown(const std::string& text) const {
    if (!pass) {
        return text;
    }
    // One mask character per UTF-16 unit, so caret and selection offsets fit the masked text
    // unchanged; a two-unit character shows as two masks.
    return std::string(static_cast<std::size_t>(Utf16::length(text)), kMask);
}

vo::VOString::Text VOEditBox::localized(const Text& key) {
    if (!key) {
        return std::nullopt;
    }
    const auto language = engine::LocaleManager::locale();
    if (!language) {
        return std::nullopt;
    }
    const auto entry = language->get(*key);
    if (!entry) {
        return std::nullopt;
    }
    return entry->getValue();
}

vo::VOString::Text VOEditBox::getLabel() const { return localized(label); }

vo::VOString::Text VOEditBox::getHint() const { return localized(hint); }

vo::VOString::Text VOEditBox::getDesc() const { return localized(desc); }

// A subclass switches filtering on by also deriving from InputFilter; the cast finds that base at
// run time.
bool VOEditBox::hasFilter() const { return dynamic_cast<const InputFilter*>(this) != nullptr; }

VOEditBox::InputFilter* VOEditBox::getFilter() { return dynamic_cast<InputFilter*>(this); }

bool VOEditBox::check(const std::string& text) const {
    // A maxLength of 0 or less means no limit, and text of exactly maxLength units still passes.
    return !(maxLength > 0 && Utf16::length(text) > maxLength);
}

// --- text ---------------------------------------------------------------------------------

void VOEditBox::store() {
    // Nothing is written for a password box or while the text is absent.
    if (storage && !pass && svalue) {
        engine::Storage::set(kSection, *storage, *svalue);
    }
}

void VOEditBox::set(const Text& text) {
    const Guard guard(lock);
    vo::VOString::set(text);
    store();
}

void VOEditBox::set(const Text& text, int32_t caret, int32_t start, int32_t end, int32_t scroll) {
    // Held over all four steps, so a draw on another thread cannot pair the new caret with the old
    // text.
    const Guard guard(lock);
    setScrollOffset(scroll);
    setCaretPos(caret);
    setSelection(start, end);
    set(text);
}

vo::VOString::Text VOEditBox::getString() const {
    const Guard guard(lock);
    return svalue;
}

vo::VOString::Text VOEditBox::getDrawStr() const {
    const Guard guard(lock);
    // Formatted text wins over the raw value, so code that changes svalue directly has to reset
    // it, as load() does.
    if (formatted) {
        return formatted;
    }
    if (svalue && !svalue->empty()) {
        return shown(*svalue);
    }
    const Text l = getLabel();
    const Text h = getHint();
    if (l && h) {
        // Joined without a separator: "Name" and "?" show as "Name?". A part with no translation
        // is absent and is left out.
        return *l + *h;
    }
    if (l) {
        return l;
    }
    if (h) {
        return h;
    }
    return std::string();
}

void VOEditBox::setCaretPos(int32_t i) {
    const Guard guard(lock);
    // Stored as given, with no range check; getCurretPos() clamps it when the caret is drawn.
    caretPos = i;
}

void VOEditBox::setSelection(int32_t start, int32_t end) {
    const Guard guard(lock);
    // A negative bound on either side means no selection is drawn, and start may lie after end.
    selStart = start;
    selEnd = end;
}

void VOEditBox::setScrollOffset(int32_t px) {
    const Guard guard(lock);
    scrollOffset = px;
}

int32_t VOEditBox::getCaretPos() const {
    const Guard guard(lock);
    return caretPos;
}

int32_t VOEditBox::getSelStart() const {
    const Guard guard(lock);
    return selStart;
}

int32_t VOEditBox::getSelEnd() const {
    const Guard guard(lock);
    return selEnd;
}

int32_t VOEditBox::getScrollOffset() const {
    const Guard guard(lock);
    return scrollOffset;
}

int32_t VOEditBox::length() const {
    const Guard guard(lock);
    return svalue ? Utf16::length(*svalue) : 0;
}

int32_t VOEditBox::insert(int32_t offset, const std::string& text) {
    const Guard guard(lock);
    const std::string current = svalue.value_or(std::string());
    const int32_t size = Utf16::length(current);
    if (offset < 0 || offset > size) {
        core::Log::warning(this, "insert at " + std::to_string(offset) + " outside the text of " +
                                     std::to_string(size));
        offset = std::clamp(offset, 0, size);
    }
    std::string added = text;
    // One line only.
    std::replace(added.begin(), added.end(), '\n', ' ');
    if (maxLength > 0) {
        // With maxLength 10 and 8 units present, "abc" is cut to "ab" and the answer is 2. Text
        // already over the limit leaves no room rather than a negative one.
        added = firstUnits(added, std::max(0, maxLength - size));
    }
    if (added.empty()) {
        // Leaves text, caret and storage untouched.
        return 0;
    }
    const int32_t units = Utf16::length(added);
    set(Utf16::substring(current, 0, offset) + added + Utf16::substring(current, offset));
    caretPos = offset + units;
    return units;
}

int32_t VOEditBox::remove(int32_t offset, int32_t count) {
    const Guard guard(lock);
    const std::string current = svalue.value_or(std::string());
    const int32_t size = Utf16::length(current);
    const int32_t begin = std::clamp(offset, 0, size);
    // For 5 units, offset 3 and count 4 give begin 3 and n 2: the last two units go, a warning is
    // logged and the answer is 2.
    const int32_t n = std::clamp(count, 0, size - begin);
    if (begin != offset || n != count) {
        core::Log::warning(this, "remove of " + std::to_string(count) + " at " +
                                     std::to_string(offset) + " outside the text of " +
                                     std::to_string(size));
    }
    set(Utf16::substring(current, 0, begin) + Utf16::substring(current, begin + n));
    caretPos = begin;
    return n;
}

void VOEditBox::load() {
    const Guard guard(lock);
    if (!storage) {
        return;
    }
    // Assigned directly rather than through set(), which would write the value just read back to
    // storage. A missing entry empties the box.
    svalue = engine::Storage::get(kSection, *storage).value_or(std::string());
    formatted.reset();
    update();
}

void VOEditBox::save() {
    const Guard guard(lock);
    store();
}

int32_t VOEditBox::getCurretPos(int32_t i) const {
    const Guard guard(lock);
    if (!font || !svalue) {
        return 0;
    }
    // Measures what is drawn, masks included, so the caret lines up with the visible text.
    const std::string drawn = shown(*svalue);
    return font->getCurretPos(drawn, std::clamp(i, 0, Utf16::length(drawn)));
}

int32_t VOEditBox::getEditWidth() const {
    const Guard guard(lock);
    return maxWidth > 0 ? maxWidth : bounds.width;
}

// --- editing ------------------------------------------------------------------------------

bool VOEditBox::activate() {
    if (active.load()) {
        return true;
    }
    const auto host = engine::Application::getInstance();
    if (!host) {
        core::Log::warning(this, "no host to edit the text in");
        return false;
    }
    const auto self = std::dynamic_pointer_cast<VOEditBox>(weak_from_this().lock());
    if (!self) {
        core::Log::warning(this, "an edit box outside a shared pointer cannot be edited");
        return false;
    }
    // Without the lock: the host's field reads and writes the box while it opens.
    const bool opened = host->edit(self);
    // The flag follows the host's answer, so after a refused edit the box keeps its resting look.
    active.store(opened);
    return opened;
}

// Posts nothing; the outcome is reported by finish(), which in turn leaves this flag alone.
void VOEditBox::deactivate() { active.store(false); }

void VOEditBox::finish(bool ok) {
    const auto event = ok ? eventOK : eventCancel;
    core::Log::note(this, "post : " + (event ? event->toString() : std::string("null")));
    if (event) {
        post(event);
    }
}

bool VOEditBox::dispatch(const std::shared_ptr<event::Event>&) { return false; }

bool VOEditBox::process(const std::shared_ptr<event::KQEvent>&) { return false; }

void VOEditBox::update(int64_t dt) {
    if (!active.load()) {
        return;
    }
    int64_t next = 0;
    if (__builtin_sub_overflow(cBlinkDT, dt, &next)) {
        // Stops at the limit of the type instead of overflowing; a step that large downwards then
        // restarts the countdown below.
        next = dt > 0 ? INT64_MIN : INT64_MAX;
    }
    // Counts from cBlinkT down to its negative and starts over. If cBlinkT were 500, steps of 200
    // would give 300, 100, -100, -300, -500 and then 500 again; the caret shows while the value is
    // negative.
    cBlinkDT = next < -static_cast<int64_t>(cBlinkT) ? cBlinkT : next;
}

// --- drawing ------------------------------------------------------------------------------

void VOEditBox::draw(core::Render& render, int px, int py) {
    const Guard guard(lock);
    if (!active.load()) {
        vo::VOString::draw(render, px, py);
        return;
    }
    drawEditing(render, px, py);
}

void VOEditBox::drawEditing(core::Render& render, int px, int py) {
    // The font is tested before prepare(), because a return after a successful prepare() would
    // skip the matching release().
    if (!font || !prepare(render, px, py)) {
        return;
    }
    using State = core::Render::State;
    const int32_t h = bounds.height;
    // Colour is saved outside the clip so that the clip can be lifted for the caret while the
    // colour is still to be restored.
    render.save(State::COLOR);
    render.save(State::CLIP);
    render.clipRect(0, 0, getEditWidth(), h);
    font->draw(render, Numbers::wrapNeg(scrollOffset), 0, shown(svalue.value_or(std::string())));
    if (selStart >= 0 && selEnd >= 0) {
        const int32_t x1 = getCurretPos(selStart);
        const int32_t x2 = getCurretPos(selEnd);
        render.setColor(kSelectionColor);
        // Ordering the two ends allows a selection made backwards. Ends at 50 and 20 with scroll
        // offset 10 fill from x 10 over a width of 30.
        render.fillRect(Numbers::wrapSub(std::min(x1, x2), scrollOffset), 0,
                        std::max(x1, x2) - std::min(x1, x2), h);
    }
    render.restore(State::CLIP);
    // The caret is drawn outside the clip, so it shows just past the last character too.
    if (cBlinkDT < 0) {
        render.setColor(kCaretColor);
        // Two pixels wide and centred on the boundary: position 40 with scroll offset 10 fills
        // from x 29.
        render.fillRect(Numbers::wrapSub(Numbers::wrapSub(getCurretPos(caretPos), scrollOffset), 1),
                        0, 2, h);
    }
    render.restore(State::COLOR);
    release(render);
}

// --- configuration ------------------------------------------------------------------------

void VOEditBox::init(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>& res) {
    vo::VOString::init(a, res);
    readText(a, "label", label);
    readText(a, "hint", hint);
    readText(a, "desc", desc);
    readText(a, "storage", storage);
    maxLength = a.get("length", maxLength);
    pass = a.get("pass", pass);
    email = a.get("email", email);
    numbers = a.get("numbers", numbers);
    caps = a.get("caps", caps);
    autosave = a.get("autosave", autosave);
    readText(a, "pattern", pattern);
    if (a.hasValue("event.ok") || a.hasValue("eventid")) {
        // "event.ok" wins when both names are present.
        const int32_t id = a.hasValue("event.ok") ? a.get("event.ok", int32_t{0})
                                                  : a.get("eventid", int32_t{0});
        eventOK = std::make_shared<event::KQEvent>(weak_from_this(), id);
    }
    if (a.hasValue("event.cancel")) {
        eventCancel = std::make_shared<event::KQEvent>(weak_from_this(), a.get("event.cancel", int32_t{0}));
    }
    // The caption was not known when the text object measured itself.
    formatted.reset();
    update();
    if (storage) {
        // Comes after the text attributes, so stored text replaces any text they gave.
        load();
    }
    if (a.get("activate", false)) {
        // Last, so the host opens the box with its limits, events and stored text in place.
        activate();
    }
}

}  // namespace kq::ivo
