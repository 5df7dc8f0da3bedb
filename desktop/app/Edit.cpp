/*
 * Edits the text of a game edit box from SDL events. It works on its own UTF-16 copy with a caret
 * (dot_) and a selection anchor (mark_), and writes each change back to the box as UTF-8.
 * activate() loads the text and starts text input, handleEvent() turns events into edits and then
 * pushes caret, selection and scroll to the box, and closing lets go of the box, after which edits
 * do nothing. Public operations call one another while holding the locks, so both the screen lock
 * and the field's own mutex must let the same thread in again.
 */
#include "desktop/app/Edit.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/font/Font.h"
#include "engine/geom/Rectangle.h"
#include "engine/ivo/VOEditBox.h"
#include "engine/util/Numbers.h"
#include "engine/util/Utf16.h"

namespace kq::desktop::app {

namespace {

using kq::util::Numbers;
using kq::util::Utf16;

// UTF-16 stores a character above U+FFFF as a high unit followed by a low one, for example U+1F600
// as D83D DE00. The two tests let caret steps and cuts treat such a pair as one character.
bool isHigh(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLow(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Upper case without a locale: ASCII, Latin-1 and the basic Cyrillic letters, the alphabets
// the game's languages use. Every mapping keeps the length in UTF-16 units.
char16_t upper(char16_t c) {
    if (c >= u'a' && c <= u'z') {
        return static_cast<char16_t>(c - 0x20);
    }
    // Small letters here lie 0x20 above their capitals (E9 becomes C9). F7 is the division sign
    // and has no case.
    if (c >= 0x00E0 && c <= 0x00FE && c != 0x00F7) {
        return static_cast<char16_t>(c - 0x20);
    }
    // The capital of this letter lies outside Latin-1, so no fixed offset reaches it.
    if (c == 0x00FF) {
        return 0x0178;
    }
    if (c >= 0x0430 && c <= 0x044F) {
        return static_cast<char16_t>(c - 0x20);
    }
    // This Cyrillic row sits 0x50 above its capitals, not 0x20: U+0451 becomes U+0401.
    if (c >= 0x0450 && c <= 0x045F) {
        return static_cast<char16_t>(c - 0x50);
    }
    return c;
}

class SdlPlatform : public Edit::Platform {
public:
    explicit SdlPlatform(Edit::WindowThread onWindowThread) : run_(std::move(onWindowThread)) {}
    void startTextInput(const SDL_Rect& rect) override {
        // The rectangle is captured by value, so the task stays valid even if it runs after this
        // call has returned.
        auto task = [rect] {
            SDL_Rect r = rect;
            SDL_SetTextInputRect(&r);
            SDL_StartTextInput();
        };
        if (run_) {
            run_(task);
        } else {
            task();
        }
    }
    // Text input stays on: the window turns it into the game's typed keys when no field is
    // open.
    void stopTextInput() override {}
    std::string getClipboardText() override {
        char* text = SDL_GetClipboardText();
        // The text is copied before SDL's buffer is released; SDL_free accepts null, so the
        // failure case needs no branch.
        std::string out = text != nullptr ? text : "";
        SDL_free(text);
        return out;
    }
    void setClipboardText(const std::string& text) override {
        if (SDL_SetClipboardText(text.c_str()) != 0) {
            kq::core::Log::warning("Edit", std::string("clipboard: ") + SDL_GetError());
        }
    }

private:
    Edit::WindowThread run_;
};

}  // namespace

Edit::PlatformPtr Edit::sdlPlatform(WindowThread onWindowThread) {
    return std::make_shared<SdlPlatform>(std::move(onWindowThread));
}

// Overlays made by one factory share its platform. With a null platform each overlay creates an
// SDL one of its own.
EditOverlay::Factory Edit::factory(PlatformPtr platform, ScreenLock lock) {
    return [platform = std::move(platform), lock = std::move(lock)](
               const BoxPtr& box, const geom::AffineTransform& xform) -> std::shared_ptr<EditOverlay> {
        if (!box) {
            return nullptr;
        }
        return std::make_shared<Edit>(box, xform, platform, lock);
    };
}

Edit::Edit(BoxPtr box, const geom::AffineTransform& xform, PlatformPtr platform, ScreenLock lock)
    : ebox_(std::move(box)), xform_(xform), platform_(std::move(platform)),
      screenLock_(std::move(lock)) {
    if (!platform_) {
        platform_ = sdlPlatform();
    }
    if (!ebox_) {
        return;
    }
    // The constructor's parameter hides the member function of the same name, hence the explicit
    // this.
    auto locks = this->lock();
    text_ = Utf16::toUtf16(ebox_->getString().value_or(std::string()));
    dot_ = mark_ = static_cast<int32_t>(text_.size());
    if (ebox_->getMaxLength() > 0) {
        columns_ = ebox_->getMaxLength();
    }
    masked_ = ebox_->isPass();
    int32_t off = 0;
    int32_t wEmpty = 0;
    if (const auto font = ebox_->getFont()) {
        // Even an empty text can have a caret offset and a width in a font. The first moves the
        // field's left edge, the second is taken off its width, both in box units before the
        // transform applies.
        off = font->getCurretPos("", 0);
        wEmpty = font->getWidth("");
    }
    const geom::Rectangle r = ebox_->getRect(nullptr);
    const auto p = xform_.transform(static_cast<double>(r.x) + off, static_cast<double>(r.y));
    bounds_.x = Numbers::toInt(p.x);
    bounds_.y = Numbers::toInt(p.y);
    // The box's edit width is its maximum width, or its own width when it has none, so a
    // box without a maximum still gets a field of its size.
    bounds_.w = Numbers::toInt(xform_.getScaleX() * (ebox_->getEditWidth() - wEmpty));
    bounds_.h = Numbers::toInt(xform_.getScaleY() * ebox_->getHeight());
}

// The screen lock comes first and the field's own mutex second. Taking them the other way round on
// another thread could deadlock.
Edit::Locks Edit::lock() const {
    Locks locks;
    if (screenLock_) {
        locks.screen = screenLock_();
    }
    locks.own = Guard(mutex_);
    return locks;
}

EditOverlay::BoxPtr Edit::getBox() const {
    const Guard guard(mutex_);
    return ebox_;
}

bool Edit::isActive() const {
    const Guard guard(mutex_);
    return ebox_ && ebox_->isActive();
}

void Edit::activate() {
    auto locks = lock();
    if (!ebox_) {
        return;
    }
    oldtext_ = ebox_->getString();
    if (oldtext_) {
        text_ = Utf16::toUtf16(*oldtext_);
        // The whole text starts out selected, so the first typed character replaces it.
        mark_ = 0;
        dot_ = static_cast<int32_t>(text_.size());
    } else {
        text_.clear();
        dot_ = mark_ = 0;
        ebox_->set(std::string());
    }
    platform_->startTextInput(bounds_);
    inputStarted_ = true;
    syncLocked();
}

void Edit::deactivate(bool keep, bool notify) {
    auto locks = lock();
    closeLocked(keep, notify);
}

void Edit::closeLocked(bool keep, bool notify) {
    if (!ebox_) {
        return;
    }
    // The field gives up the box before calling it, so a call that comes back here from
    // deactivate() or finish() finds the field already closed. The local pointer keeps the box
    // usable until the end.
    const BoxPtr box = std::move(ebox_);
    ebox_.reset();
    // The old text goes back before finish(), so whoever is told of the cancel already sees it.
    if (!keep && oldtext_) {
        box->set(oldtext_);
    }
    box->deactivate();
    if (notify) {
        box->finish(keep);
    }
    if (inputStarted_) {
        platform_->stopTextInput();
        inputStarted_ = false;
    }
}

bool Edit::covers(int32_t x, int32_t y) const {
    // An empty box without a maximum width is only a caret wide: its field still takes a
    // press across a square of its height, where the player sees the caret.
    const int32_t w = std::max(bounds_.w, bounds_.h);
    // The right and bottom edges lie outside. A field at 100,50 that is 4 wide and 20 high takes x
    // from 100 to 119 and y from 50 to 69.
    return x >= bounds_.x && y >= bounds_.y && x - bounds_.x < w && y - bounds_.y < bounds_.h;
}

// False means the event was not for the field: it is closed or the event is of another type. An
// edit that throws is logged and still counts as handled.
bool Edit::handleEvent(const SDL_Event& e) {
    auto locks = lock();
    if (!ebox_) {
        return false;
    }
    try {
        switch (e.type) {
            case SDL_TEXTINPUT:
                replaceSelection(e.text.text);
                break;
            case SDL_TEXTEDITING:
                // The candidate text shows in the platform's own window until it is committed.
                break;
            case SDL_KEYDOWN:
                keyDown(e.key.keysym);
                break;
            case SDL_KEYUP:
                keyUp(e.key.keysym);
                break;
            default:
                return false;
        }
    } catch (const std::exception& ex) {
        kq::core::Log::error(this, ex);
    }
    // Enter or Escape may have closed the field during this very event.
    if (ebox_) {
        syncLocked();
    }
    return true;
}

void Edit::keyDown(const SDL_Keysym& key) {
    const bool ctrl = (key.mod & KMOD_CTRL) != 0;
    const bool shift = (key.mod & KMOD_SHIFT) != 0;
    const auto len = static_cast<int32_t>(text_.size());
    const bool selection = dot_ != mark_;
    if (ctrl) {
        // Shortcuts by key position, so they work in any keyboard layout.
        switch (key.scancode) {
            case SDL_SCANCODE_A:
                select(0, len);
                return;
            case SDL_SCANCODE_C:
            case SDL_SCANCODE_INSERT:
                // A masked text never reaches the clipboard; the shortcut is still used up.
                if (selection && !masked_) {
                    platform_->setClipboardText(selectedText());
                }
                return;
            case SDL_SCANCODE_X:
                if (selection && !masked_) {
                    platform_->setClipboardText(selectedText());
                    replaceSelection("");
                }
                return;
            case SDL_SCANCODE_V:
                replaceSelection(platform_->getClipboardText());
                return;
            // Other keys held with Ctrl fall through to the plain handling, so Ctrl+Left still
            // moves by one character.
            default:
                break;
        }
    }
    switch (key.sym) {
        case SDLK_LEFT:
            // Without Shift an arrow collapses a selection to the end on its side: with 2 to 5
            // selected, Left goes to 2 and Right to 5. Otherwise the caret moves one character.
            moveCaret(!shift && selection ? std::min(dot_, mark_) : prevIndex(dot_), shift);
            return;
        case SDLK_RIGHT:
            moveCaret(!shift && selection ? std::max(dot_, mark_) : nextIndex(dot_), shift);
            return;
        case SDLK_HOME:
            moveCaret(0, shift);
            return;
        case SDLK_END:
            moveCaret(len, shift);
            return;
        case SDLK_BACKSPACE:
            if (selection) {
                replaceSelection("");
            } else if (dot_ > 0) {
                const int32_t from = prevIndex(dot_);
                remove(from, dot_ - from);
            }
            return;
        case SDLK_DELETE:
            if (selection) {
                replaceSelection("");
            } else if (dot_ < len) {
                remove(dot_, nextIndex(dot_) - dot_);
            }
            return;
        case SDLK_INSERT:
            if (shift) {
                replaceSelection(platform_->getClipboardText());
            }
            return;
        default:
            return;
    }
}

// The field closes on release, so it is still open to take the press of the same key.
void Edit::keyUp(const SDL_Keysym& key) {
    if (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER) {
        closeLocked(true, true);
    } else if (key.sym == SDLK_ESCAPE) {
        closeLocked(false, true);
    }
}

int32_t Edit::prevIndex(int32_t i) const {
    if (i <= 0) {
        return 0;
    }
    --i;
    // Steps over both halves of a pair: in a text of one letter and one pair, index 3 goes to 1,
    // not 2.
    if (i > 0 && isLow(text_[i]) && isHigh(text_[i - 1])) {
        --i;
    }
    return i;
}

int32_t Edit::nextIndex(int32_t i) const {
    const auto len = static_cast<int32_t>(text_.size());
    if (i >= len) {
        return len;
    }
    ++i;
    if (i < len && isLow(text_[i]) && isHigh(text_[i - 1])) {
        ++i;
    }
    return i;
}

void Edit::moveCaret(int32_t to, bool extend) {
    dot_ = std::clamp(to, 0, static_cast<int32_t>(text_.size()));
    if (!extend) {
        mark_ = dot_;
    }
}

void Edit::select(int32_t start, int32_t end) {
    auto locks = lock();
    const auto len = static_cast<int32_t>(text_.size());
    mark_ = std::clamp(start, 0, len);
    // The end is held at or after the start, so select(5, 2) on a long enough text gives an empty
    // selection at 5.
    dot_ = std::clamp(end, mark_, len);
}

int32_t Edit::maxLength() const { return ebox_ ? ebox_->getMaxLength() : -1; }

std::string Edit::selectedText() const {
    const int32_t s = std::min(dot_, mark_);
    const int32_t e = std::max(dot_, mark_);
    return Utf16::toUtf8(std::u16string_view(text_).substr(s, e - s));
}

// Cleans the text, cuts it to the room left, applies capitals and only then inserts it. The limit
// counts UTF-16 units, so a pair uses two of them.
void Edit::insertString(int32_t offset, std::string_view text) {
    auto locks = lock();
    if (!ebox_) {
        return;
    }
    std::u16string add;
    for (const char16_t u : Utf16::toUtf16(text)) {
        // The field has a single line: a carriage return is dropped and a line feed becomes a
        // space, turning a Windows line break into one space.
        if (u != u'\r') {
            add.push_back(u == u'\n' ? u' ' : u);
        }
    }
    const int32_t max = maxLength();
    int64_t n = static_cast<int64_t>(text_.size()) + static_cast<int64_t>(add.size());
    if (max > 0) {
        // Cut from the end, a whole character at a time.
        while (n > max && !add.empty()) {
            // With a limit of 10 and 8 units present, adding 5 letters keeps the first 2. With 9
            // present, a pair does not fit and is dropped whole.
            const std::size_t cut =
                add.size() >= 2 && isLow(add.back()) && isHigh(add[add.size() - 2]) ? 2 : 1;
            add.resize(add.size() - cut);
            n -= static_cast<int64_t>(cut);
        }
    }
    if (ebox_->isCaps()) {
        std::transform(add.begin(), add.end(), add.begin(), upper);
    }
    // A text already over the limit is left as it is and accepts nothing more.
    if ((max > 0 && n > max) || add.empty()) {
        return;
    }
    const auto at = static_cast<std::size_t>(std::clamp(offset, 0, static_cast<int32_t>(text_.size())));
    text_.insert(at, add);
    dot_ = mark_ = static_cast<int32_t>(at + add.size());
    ebox_->set(Utf16::toUtf8(text_));
}

void Edit::remove(int32_t offset, int32_t length) {
    auto locks = lock();
    if (!ebox_) {
        return;
    }
    const auto len = static_cast<int32_t>(text_.size());
    const int32_t from = std::clamp(offset, 0, len);
    // The count is held to what is left: 5 units from offset 8 of a 10-unit text erase 2.
    const int32_t count = std::clamp(length, 0, len - from);
    if (count == 0) {
        return;
    }
    text_.erase(static_cast<std::size_t>(from), static_cast<std::size_t>(count));
    dot_ = mark_ = from;
    ebox_->set(Utf16::toUtf8(text_));
}

void Edit::replaceSelection(std::string_view text) {
    auto locks = lock();
    const int32_t s = std::min(dot_, mark_);
    const int32_t e = std::max(dot_, mark_);
    // Removing first frees room under the length limit for the new text. An empty replacement is a
    // plain delete.
    if (e > s) {
        remove(s, e - s);
    }
    insertString(s, text);
}

void Edit::sync() {
    auto locks = lock();
    syncLocked();
}

void Edit::syncLocked() {
    if (!ebox_) {
        return;
    }
    // The scroll keeps the caret inside the edit width and the text's end at its right edge.
    const int32_t w = ebox_->getEditWidth();
    const int32_t cx = ebox_->getCurretPos(dot_);
    const int32_t total = ebox_->getCurretPos(static_cast<int32_t>(text_.size()));
    // With a width of 100, a caret at 130 scrolls the text by 30. If the text then shrinks to 90,
    // the third step gives -10 and the final clamp brings it back to 0.
    if (cx - scroll_ > w) {
        scroll_ = cx - w;
    }
    if (cx < scroll_) {
        scroll_ = cx;
    }
    if (total - scroll_ < w) {
        scroll_ = total - w;
    }
    scroll_ = std::max(scroll_, 0);
    ebox_->setCaretPos(dot_);
    ebox_->setSelection(std::min(dot_, mark_), std::max(dot_, mark_));
    ebox_->setScrollOffset(scroll_);
}

// The getters take only the field's own mutex, not the screen lock. The copy outlives closing, so
// after a cancel this still answers the edited text, not the restored one.
std::string Edit::getText() const {
    const Guard guard(mutex_);
    return Utf16::toUtf8(text_);
}

int32_t Edit::getCaretPos() const {
    const Guard guard(mutex_);
    return dot_;
}

// Selection bounds are UTF-16 indexes in ascending order, whichever way the selection was made.
int32_t Edit::getSelectionStart() const {
    const Guard guard(mutex_);
    return std::min(dot_, mark_);
}

int32_t Edit::getSelectionEnd() const {
    const Guard guard(mutex_);
    return std::max(dot_, mark_);
}

int32_t Edit::getScrollOffset() const {
    const Guard guard(mutex_);
    return scroll_;
}

}  // namespace kq::desktop::app
