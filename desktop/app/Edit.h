#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "desktop/app/EditOverlay.h"
#include "engine/geom/AffineTransform.h"

namespace kq::desktop::app {

// The text-entry field over an edit box: our own single-line editor fed by SDL's text input.
// The box draws everything (text, selection, caret); the field only edits. Every change of
// the text goes into the box at once (so a box with a storage key stores every keystroke),
// and after every event the caret, selection and scroll offset are copied into the box.
//
// Keys while active (all are the field's; the game sees none): typed text replaces the
// selection; Left/Right/Home/End move the caret (Shift extends the selection); Backspace and
// Delete remove; Ctrl+A selects all, Ctrl+C/X/V copy, cut and paste (a secret box copies
// nothing). Enter on release keeps the text, Escape on release restores the text the box had
// when the field opened; both tell the box how the entry ended.
//
// Indexes count UTF-16 code units; the caret never stops inside a surrogate pair. Text beyond
// the box's maximum length (when it has one: a length of 0 or less is no limit) is cut from
// the end of what is inserted; a box in capitals mode gets its text upper-cased without
// regard to any locale.
//
// Threads: events arrive on the window-event thread, activation and closing may come from
// the main thread. Every operation takes the screen manager's lock (through the lock function
// given at construction) and then the field's own lock, so the box is never changed while a
// frame draws it.
class Edit : public EditOverlay {
public:
    // What the field needs from the platform: the text-input area and the clipboard.
    class Platform {
    public:
        virtual ~Platform() = default;
        // Text input goes on with the candidate window near `rect` (target pixels).
        virtual void startTextInput(const SDL_Rect& rect) = 0;
        virtual void stopTextInput() = 0;
        virtual std::string getClipboardText() = 0;
        virtual void setClipboardText(const std::string& text) = 0;
    };
    using PlatformPtr = std::shared_ptr<Platform>;
    // Takes the screen manager's lock (an empty function takes none).
    using ScreenLock = std::function<std::unique_lock<std::recursive_mutex>()>;

    // Runs a task on the window-event thread (an empty one runs it on the caller's thread).
    using WindowThread = std::function<void(std::function<void()>)>;
    // SDL's text input and clipboard; the text-input calls go to the window-event thread,
    // since activation comes from the main thread.
    static PlatformPtr sdlPlatform(WindowThread onWindowThread = {});
    // A factory for the drawing surface (Screens::setEditFactory).
    static Factory factory(PlatformPtr platform, ScreenLock lock);

    // Places the field over the box: its game rectangle mapped through `xform`.
    Edit(BoxPtr box, const geom::AffineTransform& xform, PlatformPtr platform, ScreenLock lock = {});
    ~Edit() override = default;

    BoxPtr getBox() const override;
    // A box is served and reports itself active.
    bool isActive() const override;
    // Fills the field from the box (all selected, caret at the end) and starts text input.
    void activate() override;
    // Without `keep` the box's old text comes back; with `notify` the box is told (its OK or
    // cancel event). The field then serves no box.
    void deactivate(bool keep, bool notify) override;
    // The field is invisible: the box draws.
    void paint(core::Graphics&) override {}
    bool handleEvent(const SDL_Event& event) override;
    // The field's area, at least as tall as the box and as wide as one line of its height.
    bool covers(int32_t x, int32_t y) const override;
    // Copies caret, selection and scroll offset into the box.
    void sync();

    // Editing as the keys do it (offsets in UTF-16 units, clamped to the text).
    void insertString(int32_t offset, std::string_view text);
    void remove(int32_t offset, int32_t length);
    void replaceSelection(std::string_view text);
    void select(int32_t start, int32_t end);

    std::string getText() const;
    int32_t getCaretPos() const;
    int32_t getSelectionStart() const;
    int32_t getSelectionEnd() const;
    int32_t getScrollOffset() const;
    // The field's area in target pixels.
    const SDL_Rect& getBounds() const { return bounds_; }
    // The column hint: the box's maximum length, none without one.
    std::optional<int32_t> getColumns() const { return columns_; }
    // A secret box: the field shows (and copies) nothing of the text.
    bool isMasked() const { return masked_; }

private:
    using Guard = std::unique_lock<std::recursive_mutex>;
    struct Locks {
        std::unique_lock<std::recursive_mutex> screen;
        Guard own;
    };
    Locks lock() const;

    void keyDown(const SDL_Keysym& key);
    void keyUp(const SDL_Keysym& key);
    void moveCaret(int32_t to, bool extend);
    int32_t prevIndex(int32_t i) const;
    int32_t nextIndex(int32_t i) const;
    int32_t maxLength() const;
    void closeLocked(bool keep, bool notify);
    void syncLocked();
    std::string selectedText() const;

    BoxPtr ebox_;
    std::optional<std::string> oldtext_;
    geom::AffineTransform xform_;
    PlatformPtr platform_;
    ScreenLock screenLock_;
    mutable std::recursive_mutex mutex_;

    std::u16string text_;
    // Swing-like caret: dot is the caret, mark the other end of the selection.
    int32_t dot_ = 0;
    int32_t mark_ = 0;
    int32_t scroll_ = 0;
    SDL_Rect bounds_{0, 0, 0, 0};
    std::optional<int32_t> columns_;
    bool masked_ = false;
    bool inputStarted_ = false;
};

}  // namespace kq::desktop::app
