#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/core/Updatable.h"
#include "engine/vo/VOString.h"

namespace kq::event {
class Event;
class KQEvent;
}  // namespace kq::event

namespace kq::ivo {

// A one-line text entry field. The typing is done by the host's text-entry field, which the
// box asks for with activate() (kq::core::Application::edit); that field writes the text,
// caret, selection and scroll offset back into the box and ends the edit with deactivate()
// and finish(ok). The box draws its text (its label and hint while empty), and while it is
// edited the selection and a caret blinking at 200 ms.
//
// Indexes (caret, selection, insert and remove offsets, the maximum length) count UTF-16 code
// units. A maximum length of 0 or less means no limit.
//
// With a storage key the text is kept in the profile section "User": written on every set,
// read once by init. A `pass` box never writes its text there and draws a '*' per unit.
//
// Threads: the host's field writes from its own event thread while the main thread draws and
// updates. Text, caret, selection, scroll offset and the store write are guarded by the box's
// lock, so a frame draws one consistent state and the profile always ends with the box's
// last text. Calls into the host are made without holding the lock.
class VOEditBox : public vo::VOString, public core::Updatable {
public:
    // A filter a subclass may offer for its input; it has no operations of its own.
    class InputFilter {
    public:
        virtual ~InputFilter() = default;

    protected:
        InputFilter() = default;
        InputFilter(const InputFilter&) = default;
        InputFilter& operator=(const InputFilter&) = default;
    };

    static constexpr uint32_t kSelectionColor = 0x55000000;
    static constexpr uint32_t kCaretColor = 0xff000000;
    static constexpr char kMask = '*';

    VOEditBox();
    VOEditBox(int32_t px, int32_t py, int32_t pz);
    ~VOEditBox() override = default;

    using vo::VOString::set;
    using vo::VOString::update;

    // Asks the host to open its text-entry field over the box (when no edit is open); answers
    // whether an edit is open. Without a host, or for a box not held by a shared pointer,
    // false.
    virtual bool activate();
    // False when the box has a maximum length and the text is longer.
    virtual bool check(const std::string& text) const;
    // The edit is closed (the host's field calls it when it closes).
    virtual void deactivate();
    // The box takes no input events: false.
    virtual bool dispatch(const std::shared_ptr<event::Event>& e);
    // Posts the OK (ok) or cancel event to the box's parent, when that event is set, and logs
    // the note "post : " + the event (or "null"). The edit stays open.
    virtual void finish(bool ok);
    virtual Text getDesc() const;
    // The box itself, as the filter it offers (ask hasFilter() first), or null.
    virtual InputFilter* getFilter();
    virtual Text getHint() const;
    virtual Text getLabel() const;
    virtual int32_t getMaxLength() const { return maxLength; }
    virtual bool hasFilter() const;
    virtual bool isActive() const { return active.load(); }
    virtual bool isCaps() const { return caps; }
    virtual bool isEmail() const { return email; }
    virtual bool isNumbers() const { return numbers; }
    virtual bool isPass() const { return pass; }
    // Engine events are not taken: false.
    virtual bool process(const std::shared_ptr<event::KQEvent>& e);
    // The scroll offset, caret and selection, then the text (see set(text)).
    virtual void set(const Text& text, int32_t caret, int32_t selStart, int32_t selEnd,
                     int32_t scroll);
    virtual void setCaretPos(int32_t i);
    virtual void setScrollOffset(int32_t px);
    virtual void setSelection(int32_t start, int32_t end);
    // While an edit is open the caret blink counter runs: shown 200 ms, hidden 200 ms.
    void update(int64_t dt) override;

    // A text that is given becomes the text; then, with a storage key and unless this is a
    // pass box, the current text is written to the profile.
    void set(const Text& text) override;
    Text getString() const override;
    // The cut text when there is one; else the text (masked for a pass box) when it is not
    // empty; else the label followed by the hint (either alone, or the empty text).
    Text getDrawStr() const override;
    // Inactive: as a text object. Active: the text clipped to the edit width and scrolled,
    // the selection and the blinking caret.
    void draw(core::Render& render, int x, int y) override;
    // The text object's attributes, then label, hint, desc, storage, length, pass, email,
    // numbers, caps, autosave, pattern, event.ok / eventid, event.cancel; then the stored
    // text is loaded (with a storage key) and the edit opened when activate is true.
    void init(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>& res) override;

    // Editing as the host's field reports it, in UTF-16 units; offsets outside the text are
    // clamped (and logged). insert: line feeds become blanks; with a maximum length the text
    // is cut from its end so that the whole stays within it; the caret goes behind the
    // inserted part; answers the units inserted. remove: the caret goes to the offset;
    // answers the units removed.
    int32_t insert(int32_t offset, const std::string& text);
    int32_t remove(int32_t offset, int32_t length);
    // The text's length in UTF-16 units (0 without a text).
    int32_t length() const;

    // The stored text (or the empty text when none is stored) becomes the text; nothing
    // without a storage key. Nothing is written back.
    void load();
    // Writes the text as set does.
    void save();
    // The pixel offset of caret position min(i, length) in the font, over what is drawn (the
    // mask of a pass box); 0 without a text or font.
    int32_t getCurretPos(int32_t i) const;
    // The width the text is clipped to while editing: the maximum width, or for a box
    // without one its current width.
    int32_t getEditWidth() const;

    int32_t getCaretPos() const;
    int32_t getSelStart() const;
    int32_t getSelEnd() const;
    int32_t getScrollOffset() const;
    int64_t getBlinkCounter() const { return cBlinkDT; }
    const Text& getStorageKey() const { return storage; }
    const Text& getPattern() const { return pattern; }
    bool isAutosave() const { return autosave; }
    const std::shared_ptr<event::KQEvent>& getEventOK() const { return eventOK; }
    const std::shared_ptr<event::KQEvent>& getEventCancel() const { return eventCancel; }

protected:
    // The text as drawn: a '*' per unit for a pass box.
    std::string shown(const std::string& text) const;
    // The language's value for the key, or nothing.
    static Text localized(const Text& key);
    // The profile write of set and save (the lock is held).
    void store();
    void drawEditing(core::Render& render, int x, int y);

    mutable std::recursive_mutex lock;
    Text label;
    Text hint;
    Text desc;
    int64_t cBlinkDT = 0;
    Text storage;
    Text pattern;
    int32_t maxLength = -1;
    std::shared_ptr<event::KQEvent> eventOK;
    std::shared_ptr<event::KQEvent> eventCancel;
    int32_t cBlinkT = 200;
    int32_t selStart = 0;
    int32_t selEnd = 0;
    int32_t caretPos = 0;
    int32_t scrollOffset = 0;
    bool pass = false;
    bool email = false;
    bool numbers = false;
    bool caps = false;
    bool autosave = false;
    std::atomic<bool> active{false};
};

using VOEditBoxPtr = std::shared_ptr<VOEditBox>;

}  // namespace kq::ivo
