#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/screen/Screen.h"
#include "engine/vo/FocusHandler.h"

namespace kq::test {

// A concrete screen for headless tests. It writes what happens to it into a journal that
// several screens may share, one line per call, prefixed by its name:
//   "A init"          its content was built (init())
//   "A start"         started
//   "A update 30"     updated by 30 ms (also when not started)
//   "A GET", "A LOST" focus events (and the other focus types by their names)
//   "A input 501"     an input event (key or mouse) was offered, with its id
//   "A event 7"       an engine event reached process()
//   "A show"          drawn
// The hooks let a test act at those moments; onInput, when set, answers offered input
// instead of the screen base.
class ProbeScreen : public screen::Screen, public vo::FocusHandler {
public:
    using Journal = std::vector<std::string>;
    using Hook = std::function<void(ProbeScreen&)>;

    ProbeScreen(std::string name, Journal* journal);
    ~ProbeScreen() override = default;

    using Screen::init;
    void init() override;
    void start() override;
    void update(int64_t dt) override;
    using Screen::show;
    void show(core::Render& render) override;
    bool dispatch(const std::shared_ptr<event::Event>& event) override;
    using Screen::process;
    bool process(const std::shared_ptr<event::FocusEvent>& event) override;
    bool process(const std::shared_ptr<event::KQEvent>& event) override;

    const std::string& name() const { return name_; }

    Hook onInit;
    Hook onStart;
    Hook onUpdate;
    std::function<void(ProbeScreen&, int32_t type)> onFocus;
    std::function<bool(ProbeScreen&, const std::shared_ptr<event::Event>&)> onInput;
    // The engine events process() saw, in order.
    std::vector<std::shared_ptr<event::KQEvent>> processed;

private:
    void note(const std::string& text);

    std::string name_;
    Journal* journal_;
};

}  // namespace kq::test
