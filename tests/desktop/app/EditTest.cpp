/*
 * Drives an Edit field with synthetic SDL events and checks what reaches the edit box under it,
 * the event queue, the storage and the clipboard. open() builds a box from attributes and
 * activates it; that activation reaches EditHost::edit, which makes the field through Edit's
 * factory and keeps it, so send(), type() and press() talk to the field opened last. Positions
 * count UTF-16 units, though the strings are UTF-8. The screen size, application, storage and
 * event queue are shared beyond a single test, so the fixture sets them up and clears them around
 * each one.
 */
#include "desktop/app/Edit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/engine/Application.h"
#include "engine/event/Events.h"
#include "engine/event/KQEvent.h"
#include "engine/ivo/VOEditBox.h"
#include "engine/vo/ScreenSize.h"
#include "engine/vo/VOList.h"
#include "engine/xml/Attributes.h"
#include "engine/xml/VOFactory.h"
#include "headless/LogCapture.h"
#include "headless/MemoryStorage.h"
#include "headless/RecordingHost.h"
#include "tests/support/TestFonts.h"

namespace kq::desktop::app {
namespace {

using Attrs = std::vector<std::pair<std::string, std::string>>;

const std::string kSmile = "\xF0\x9F\x98\x80";  // one character, two UTF-16 units

// Records the text input calls and keeps the clipboard in a plain string, so a test can fill it
// before a paste and read it after a copy without touching the desktop's own.
class FakePlatform : public Edit::Platform {
public:
    void startTextInput(const SDL_Rect& rect) override { started.push_back(rect); }
    void stopTextInput() override { ++stopped; }
    std::string getClipboardText() override { return clipboard; }
    void setClipboardText(const std::string& text) override { clipboard = text; }

    std::vector<SDL_Rect> started;
    int stopped = 0;
    std::string clipboard;
};

// The host opens an Edit over the box as the drawing surface does, under a counted lock.
class EditHost : public test::RecordingHost {
public:
    bool edit(const std::shared_ptr<ivo::VOEditBox>& box) override {
        // The lock is handed to the caller and lasts as long as the caller keeps it. Counting
        // here, at the moment of taking, lets a test see that a step locked without looking into
        // the field.
        auto make = Edit::factory(platform, [this] {
            ++locks;
            return std::unique_lock<std::recursive_mutex>(screenLock);
        });
        // The cast gives access to calls of the concrete type, such as getColumns() and
        // isMasked(). Each opening overwrites the previous field.
        field = std::dynamic_pointer_cast<Edit>(make(box, xform));
        field->activate();
        return true;
    }

    std::shared_ptr<FakePlatform> platform = std::make_shared<FakePlatform>();
    geom::AffineTransform xform;
    std::shared_ptr<Edit> field;
    // Recursive, so a thread that already holds the screen lock can take it again without blocking
    // itself.
    std::recursive_mutex screenLock;
    int locks = 0;
};

SDL_Event text(const std::string& s) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The event starts zeroed and the last byte is never written, so the text stays terminated.
    // Longer strings are cut by bytes, possibly inside a character, so keep test input short.
    std::strncpy(e.text.text, s.c_str(), sizeof e.text.text - 1);
    return e;
}

SDL_Event key(Uint32 type, SDL_Keycode sym, Uint16 mod = KMOD_NONE,
              SDL_Scancode code = SDL_SCANCODE_UNKNOWN) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = code;
    e.key.keysym.mod = mod;
    return e;
}

// The key symbol stays unknown, so a shortcut passes only if the field goes by the scancode, which
// names a key's position and not the letter the layout puts there.
SDL_Event ctrl(SDL_Scancode code) { return key(SDL_KEYDOWN, SDLK_UNKNOWN, KMOD_LCTRL, code); }

class EditTest : public testing::Test {
protected:
    void SetUp() override {
        vo::ScreenSize::set(800, 600);
        fonts_.add("edit", 10, 20);
        storage_ = test::MemoryStorage::install();
        kq::engine::Application::Init(host_);
        // Anything posted while the application started is dropped, so that a test sees events of
        // its own making.
        drain();
    }
    void TearDown() override {
        drain();
        kq::engine::Application::Reset();
        test::MemoryStorage::uninstall();
        vo::ScreenSize::set(0, 0);
    }
    static void drain() {
        while (event::Events::hasItems()) event::Events::pop();
    }

    // A box in a list (which receives its events), opened for typing.
    std::shared_ptr<ivo::VOEditBox> open(Attrs values, std::optional<std::string> initial = {}) {
        values.insert(values.begin(), {"font", "edit"});
        xml::Attributes a;
        for (const auto& [k, v] : values) a.set(k, v);
        auto box = std::dynamic_pointer_cast<ivo::VOEditBox>(xml::VOFactory::Create("editbox", a, nullptr));
        // Held in a member so that the list outlives this call; the next open() replaces it.
        list_ = std::make_shared<vo::VOList>();
        list_->add(box);
        // The text must be there before activation, which selects it and fixes what Escape later
        // restores.
        if (initial) box->set(*initial);
        EXPECT_TRUE(box->activate());
        EXPECT_TRUE(host_->field && host_->field->isActive());
        return box;
    }
    Edit& field() { return *host_->field; }
    // Also checks that the field consumed the event. For a closed field, which must refuse it,
    // call handleEvent() directly.
    void send(const SDL_Event& e) { EXPECT_TRUE(field().handleEvent(e)); }
    void type(const std::string& s) { send(text(s)); }
    // Sends the release too, because Enter and Escape take effect there and not on the press.
    void press(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
        send(key(SDL_KEYDOWN, sym, mod));
        send(key(SDL_KEYUP, sym, mod));
    }
    // An absent key gives nullopt and a stored empty text gives "". The storage test relies on
    // telling the two apart.
    std::optional<std::string> stored(const std::string& k) const {
        const auto entries = storage_->entries();
        const auto it = entries.find("User." + k);
        return it == entries.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    // The event ids posted since the last drain.
    static std::vector<int32_t> posted() {
        // Reading empties the queue, so a second call returns just what was posted in between.
        std::vector<int32_t> ids;
        while (event::Events::hasItems()) ids.push_back(event::Events::pop()->event->getID());
        return ids;
    }

    test::TestFonts fonts_;
    std::shared_ptr<test::MemoryStorage> storage_;
    std::shared_ptr<EditHost> host_ = std::make_shared<EditHost>();
    std::shared_ptr<vo::VOList> list_;
};

TEST_F(EditTest, ActivationSelectsAllAndTypingReplacesWithinTheMaximum) {
    const auto box = open({{"length", "5"}}, "ABC");
    EXPECT_EQ(box->getSelStart(), 0);
    EXPECT_EQ(box->getSelEnd(), 3);
    EXPECT_EQ(box->getCaretPos(), 3);
    EXPECT_EQ(field().getColumns(), 5);

    type("x");
    EXPECT_EQ(box->getString(), "x");
    EXPECT_EQ(box->getCaretPos(), 1);
    EXPECT_EQ(box->getSelStart(), box->getSelEnd());

    host_->platform->clipboard = "123456";
    // "x" leaves room for four of the six pasted characters, so "1234" goes in and the caret ends
    // at 5.
    send(ctrl(SDL_SCANCODE_V));
    EXPECT_EQ(box->getString(), "x1234");
    EXPECT_EQ(box->getCaretPos(), 5);
    type("z");
    EXPECT_EQ(box->getString(), "x1234") << "a full box refuses more";

    // A character of two units is never cut in half.
    press(SDLK_BACKSPACE);
    type(kSmile + kSmile);
    EXPECT_EQ(box->getString(), "x123" + std::string()) << "two units do not fit into one";
    // One unit is free. The input turns into a blank and "q", and the blank alone fits.
    type("\nq");
    EXPECT_EQ(box->getString(), "x123 ") << "line feeds become blanks, cut from the end";
}

TEST_F(EditTest, CapsModeUpperCasesWithoutLocale) {
    const auto box = open({{"caps", "true"}});
    type("abc");
    // Letters outside ASCII would stay small under toupper() in the default C locale; the digit
    // and the dash have no case and must pass unchanged.
    type("äöя1-");
    EXPECT_EQ(box->getString(), "ABCÄÖЯ1-");
}

TEST_F(EditTest, EnterAndEscapeEndTheEntryOnRelease) {
    struct Case {
        SDL_Keycode sym;
        std::string text;
        int32_t event;
    };
    for (const Case& c : {Case{SDLK_RETURN, "oldnew", 7}, Case{SDLK_ESCAPE, "old", 8},
                          Case{SDLK_KP_ENTER, "oldnew", 7}}) {
        SCOPED_TRACE(c.sym);
        const auto box = open({{"event.ok", "7"}, {"event.cancel", "8"}}, "old");
        // Opening selected "old". End drops that selection, so typing appends and gives "oldnew"
        // instead of replacing the text.
        press(SDLK_END);
        type("new");
        drain();
        send(key(SDL_KEYDOWN, c.sym));
        EXPECT_TRUE(field().isActive()) << "the press alone does not end it";
        send(key(SDL_KEYUP, c.sym));
        EXPECT_FALSE(field().isActive());
        EXPECT_FALSE(box->isActive());
        EXPECT_EQ(box->getString(), c.text);
        EXPECT_EQ(posted(), std::vector<int32_t>{c.event});
        EXPECT_FALSE(field().handleEvent(text("z"))) << "a closed field leaves keys to the game";
        EXPECT_EQ(box->getString(), c.text);
    }
    // One stop for each of the three cases: opening the next box adds none, since the field before
    // it was already closed.
    EXPECT_EQ(host_->platform->stopped, 3);
}

TEST_F(EditTest, ClosingFromOutsideKeepsTheTextSilently) {
    const auto box = open({{"event.ok", "7"}, {"event.cancel", "8"}}, "old");
    type("typed");
    drain();
    field().deactivate(true, false);
    EXPECT_EQ(box->getString(), "typed");
    EXPECT_FALSE(box->isActive());
    EXPECT_TRUE(posted().empty());
}

TEST_F(EditTest, EveryKeystrokeIsStoredExceptInASecretBox) {
    const auto box = open({{"storage", "name"}});
    for (const std::string s : {"J", "o", "e"}) {
        type(s);
        EXPECT_EQ(stored("name"), box->getString());
    }
    press(SDLK_BACKSPACE);
    EXPECT_EQ(stored("name"), "Jo");
    // The box was opened without text, so Escape brings back the empty string, and that overwrites
    // "Jo" in the storage.
    press(SDLK_ESCAPE);
    EXPECT_EQ(stored("name"), "") << "restoring the old text stores it too";

    const auto secret = open({{"storage", "pin"}, {"pass", "true"}});
    EXPECT_TRUE(field().isMasked());
    type("1234");
    press(SDLK_RETURN);
    EXPECT_EQ(secret->getString(), "1234");
    EXPECT_FALSE(stored("pin").has_value());
}

TEST_F(EditTest, KeysMoveSelectAndEditInWholeCharacters) {
    const auto box = open({}, "a" + kSmile + "bc");  // units: a=0, smile=1..2, b=3, c=4
    press(SDLK_LEFT);
    EXPECT_EQ(box->getCaretPos(), 0) << "Left collapses the selection to its start";
    press(SDLK_RIGHT);
    press(SDLK_RIGHT);
    EXPECT_EQ(box->getCaretPos(), 3) << "the pair is stepped over at once";
    press(SDLK_RIGHT, KMOD_LSHIFT);
    press(SDLK_RIGHT, KMOD_LSHIFT);
    EXPECT_EQ(box->getSelStart(), 3);
    EXPECT_EQ(box->getSelEnd(), 5);
    send(ctrl(SDL_SCANCODE_C));
    EXPECT_EQ(host_->platform->clipboard, "bc");
    // The anchor stays at 3, where the selection began, while the caret moves to 0, so the range
    // flips from 3..5 to 0..3.
    press(SDLK_HOME, KMOD_LSHIFT);
    EXPECT_EQ(box->getSelStart(), 0);
    EXPECT_EQ(box->getSelEnd(), 3);
    EXPECT_EQ(box->getCaretPos(), 0);
    send(ctrl(SDL_SCANCODE_X));
    EXPECT_EQ(host_->platform->clipboard, "a" + kSmile);
    EXPECT_EQ(box->getString(), "bc");
    press(SDLK_END);
    send(ctrl(SDL_SCANCODE_V));
    EXPECT_EQ(box->getString(), "bca" + kSmile);
    // The smile's two units go with a single Backspace.
    press(SDLK_BACKSPACE);
    EXPECT_EQ(box->getString(), "bca");
    press(SDLK_HOME);
    press(SDLK_DELETE);
    EXPECT_EQ(box->getString(), "ca");
    send(ctrl(SDL_SCANCODE_A));
    EXPECT_EQ(box->getSelEnd() - box->getSelStart(), 2);
    press(SDLK_DELETE);
    EXPECT_EQ(box->getString(), "");
    // Nothing is left to delete, yet the field must still consume the key, as send() checks.
    press(SDLK_BACKSPACE);
    EXPECT_EQ(box->getString(), "");

    // A secret box gives nothing to the clipboard.
    open({{"pass", "true"}}, "secret");
    // A marker value: the whole text is selected on opening, so a copy or cut that went through
    // would replace it.
    host_->platform->clipboard = "before";
    send(ctrl(SDL_SCANCODE_C));
    send(ctrl(SDL_SCANCODE_X));
    EXPECT_EQ(host_->platform->clipboard, "before");
}

TEST_F(EditTest, FieldSitsOverTheBoxThroughTheTransform) {
    host_->xform = geom::AffineTransform::getScaleInstance(1.6, 1.6);
    const auto box = open({{"w.max", "0.25"}}, "abc");
    box->setX(100);
    box->setY(50);
    // The box moved after it was opened, so a new field is built from its present position. The
    // width is 0.25 of the 800 pixel screen, 200, which the scale turns into 320.
    Edit placed(box, host_->xform, host_->platform);
    const auto& r = box->getRect(nullptr);
    EXPECT_EQ(placed.getBounds().x, static_cast<int>(1.6 * r.x));
    EXPECT_EQ(placed.getBounds().y, static_cast<int>(1.6 * r.y));
    EXPECT_EQ(placed.getBounds().w, static_cast<int>(1.6 * 200));
    EXPECT_EQ(placed.getBounds().h, static_cast<int>(1.6 * box->getHeight()));
    // Text input was started over the field's area.
    ASSERT_FALSE(host_->platform->started.empty());

    // Without a maximum width the box's own width serves.
    host_->xform = geom::AffineTransform();
    const auto plain = open({}, "abcd");
    Edit unlimited(plain, host_->xform, host_->platform);
    EXPECT_EQ(unlimited.getBounds().w, plain->getEditWidth());
    EXPECT_GT(plain->getEditWidth(), 0);
    EXPECT_FALSE(unlimited.getColumns().has_value());
}

TEST_F(EditTest, TheFieldCoversTheBoxAndAnEmptyBoxASquareOfItsHeight) {
    struct Case {
        int dx, dy;  // from the field's top left corner
        bool inside;
    };
    const auto box = open({{"w.max", "0.25"}}, "abc");
    box->setX(100);
    box->setY(50);
    const Edit wide(box, host_->xform, host_->platform);
    const auto& b = wide.getBounds();
    ASSERT_GT(b.w, b.h);
    // The right and bottom edges are exclusive: b.w - 1 is still inside, b.w is not.
    const Case cases[] = {
        {0, 0, true}, {b.w - 1, b.h - 1, true}, {b.w / 2, b.h / 2, true}, {-1, 0, false},
        {0, -1, false}, {b.w, 0, false}, {0, b.h, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
        EXPECT_EQ(wide.covers(b.x + c.dx, b.y + c.dy), c.inside);
    }
    // An empty box without a maximum width is a caret wide; its field still takes a press
    // beside that caret.
    const auto empty = open({});
    const Edit narrow(empty, host_->xform, host_->platform);
    const auto& n = narrow.getBounds();
    // If the field were as wide as it is high, the next probe would lie within its plain bounds
    // and say nothing about the square.
    ASSERT_LT(n.w, n.h);
    EXPECT_TRUE(narrow.covers(n.x + n.h - 1, n.y));
    EXPECT_FALSE(narrow.covers(n.x + n.h, n.y));
}

TEST_F(EditTest, ScrollKeepsTheCaretInsideTheEditWidth) {
    const auto box = open({{"w.max", "0.05"}});  // 40 pixels: four characters
    ASSERT_EQ(box->getEditWidth(), 40);
    // Eight characters of 10 pixels make 80; with the caret at the end, 40 must scroll out to the
    // left. After two deletions 60 remain, which leaves 20.
    type("abcdefgh");
    EXPECT_EQ(box->getScrollOffset(), 40);
    press(SDLK_HOME);
    EXPECT_EQ(box->getScrollOffset(), 0);
    press(SDLK_END);
    EXPECT_EQ(box->getScrollOffset(), 40);
    press(SDLK_BACKSPACE);
    press(SDLK_BACKSPACE);
    EXPECT_EQ(box->getScrollOffset(), 20) << "the text's end stays at the right edge";
}

TEST_F(EditTest, EveryChangeTakesTheScreenLock) {
    open({}, "x");
    // Closing comes last, because the other steps need an open field.
    const std::vector<std::function<void()>> steps = {
        [&] { type("a"); },
        [&] { press(SDLK_LEFT); },
        [&] { field().sync(); },
        [&] { field().deactivate(true, false); },
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // Compared for growth and not for an exact count, since one step may lock several times;
        // press(), for one, sends two events.
        const int before = host_->locks;
        steps[i]();
        EXPECT_GT(host_->locks, before) << "step " << i;
    }
}

}  // namespace
}  // namespace kq::desktop::app
