#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "shell/screen/XMLScreen.h"

namespace kq::core {
class TimerAnimator;
}
namespace kq::game::stats {
class Trigger;
}
namespace kq::vo {
class VObject;
}

namespace game::vn::game {

// A tutorial hint ("screen/tutorial-hint.xml"): a framed message over the top screen, opened
// by the statistics manager when a trigger whose name begins with "tut" fires. The trigger's
// own attributes place it:
//   placement        "bottom" (default) uses "frame" and "msg", "top" "frame_top" and "msg_top";
//   arrowN_type      0 no arrow, 1 "arrow-diag-left-u", 2 "arrow-diag-left-d",
//                    3 "arrow-diag-right-u", 4 "arrow-diag-right-d", others "arrow-vert";
//   arrowN_x/_y      where arrow N points (pixels, default 0);
//   arrowN_time      one bob of arrow N in ms (default 1000).
// The message is the language's text under the trigger's name. Arrow 1 points at the wish
// balloon of the first client whose wish ends the trigger's name ("tut_bar": a client
// wishing "bar"), when there is one; it bobs vertically, arrow 2 horizontally. Each arrow
// kind is one element of the description, so the two arrows of a hint are of two kinds.
//
// The first click lets the screen underneath run again and fades the hint out; it closes
// 1000 ms later. The one hint object is reused for every tutorial trigger.
class TutorialHint : public ::game::screen::XMLScreen {
public:
    static constexpr const char* FILE = "screen/tutorial-hint.xml";
    static constexpr int32_t EVENT_CLOSE_HINT = 111;
    // The fade-out after the click, and the delay of the closing.
    static constexpr int64_t CLOSE_TIME = 1000;
    // How far an arrow bobs, in pixels.
    static constexpr int32_t ARROW_BOB = 10;

    explicit TutorialHint(std::string fileName = FILE) : XMLScreen(std::move(fileName)) {}
    ~TutorialHint() override = default;

    // The element name of an arrow type (type 0, no arrow, is not asked for).
    static std::string arrowName(int32_t type);
    // Whether a client's wish makes it the one arrow 1 points at: the trigger's name ends
    // with the wish (an empty wish never matches).
    static bool matches(const std::string& triggerName, const std::string& will);

    using XMLScreen::init;
    // Shows the hint of `trigger`: frame and message by placement, the arrows.
    virtual void set_trigger(const std::shared_ptr<kq::game::stats::Trigger>& trigger);
    // The arrow element of that type in the description (null, logged, when missing).
    virtual std::shared_ptr<kq::vo::VObject> get_arrow(int32_t type);
    bool dispatch(const std::shared_ptr<kq::event::Event>& event) override;
    bool process(const std::shared_ptr<kq::event::KQEvent>& event) override;
    // However the hint goes (its own closing, or the stack cleared under it), "hint_opened"
    // returns to 0: the other hints and the trophies wait for it.
    using XMLScreen::close;
    void close() override;

    const std::shared_ptr<kq::game::stats::Trigger>& getTrigger() const { return trigger; }
    bool isClosing() const { return closing; }
    // The running bob of arrow 1 or 2, or null.
    const std::shared_ptr<kq::core::TimerAnimator>& getArrowAnimation(int32_t n) const {
        return n == 1 ? arrow1_anm : arrow2_anm;
    }
    // The shown arrow 1 or 2, or null.
    const std::shared_ptr<kq::vo::VObject>& getArrow(int32_t n) const { return n == 1 ? arrow1 : arrow2; }

private:
    // Hides every arrow of the description and stops their bobbing.
    void clearArrows();
    // Shows the arrow of `type` at (x, y), bobbing by (dx, dy) over `time` ms.
    std::shared_ptr<kq::vo::VObject> showArrow(int32_t type, int32_t x, int32_t y, int32_t dx, int32_t dy, int64_t time,
                                               std::shared_ptr<kq::core::TimerAnimator>& anm);
    // Points arrow 1 at the first listed client whose wish matches the trigger.
    void pointAtClient(const std::shared_ptr<kq::vo::VObject>& arrow) const;
    void stopAnimation(std::shared_ptr<kq::core::TimerAnimator>& anm);
    // The click: the screen underneath runs again, the hint fades out.
    void startClosing();
    void finishClosing();

    std::shared_ptr<kq::game::stats::Trigger> trigger;
    bool closing = false;
    // The scheduled closing event; only this one closes the hint (one left over from a hint
    // closed otherwise does not).
    std::shared_ptr<kq::event::KQEvent> pendingClose;
    std::shared_ptr<kq::core::TimerAnimator> arrow1_anm;
    std::shared_ptr<kq::core::TimerAnimator> arrow2_anm;
    // The fade-out of the closing: the closing event may come a frame before its last step,
    // and a fade left in the task list would go on fading the next hint shown by this object.
    std::shared_ptr<kq::core::TimerAnimator> closeFade;
    std::shared_ptr<kq::vo::VObject> arrow1;
    std::shared_ptr<kq::vo::VObject> arrow2;
    // The frame and message in use.
    std::shared_ptr<kq::vo::VObject> frame;
    std::shared_ptr<kq::vo::VObject> msg;
};

}  // namespace game::vn::game
