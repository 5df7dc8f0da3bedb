/*
 * Shows a tutorial message with up to two bobbing arrows and fades the message out on a click.
 * set_trigger reads the trigger's attributes, picks the top or bottom frame and message and places
 * the arrows. A click reaches dispatch, which calls startClosing; that schedules a close event,
 * and process closes the screen when the event arrives. These steps share closing and
 * pendingClose, so set_trigger can show a new hint while an earlier close is still due.
 */
#include "game/game/TutorialHint.h"

#include <vector>

#include "engine/core/Animated.h"
#include "engine/core/Log.h"
#include "engine/core/TimerAnimator.h"
#include "engine/event/KQEvent.h"
#include "engine/event/MouseEvent.h"
#include "engine/util/Ascii.h"
#include "engine/vo/VOLocaleString.h"
#include "engine/vo/VOLocaleText.h"
#include "engine/vo/VObject.h"
#include "engine/vo/effect/Fade.h"
#include "engine/vo/effect/Shift.h"
#include "engine/xml/Attributes.h"
#include "game/stats/StatsManager.h"
#include "game/vo/Client.h"
#include "shell/stats/Trigger.h"

namespace game::vn::game {

namespace {

// Covers every name arrowName can return; 5 stands for its default case.
constexpr int32_t ARROW_TYPES[] = {1, 2, 3, 4, 5};

// The trigger's attributes, or an empty record.
const kq::xml::Attributes& paramsOf(const std::shared_ptr<kq::game::stats::Trigger>& trigger) {
    static const kq::xml::Attributes none;
    if (trigger) {
        if (const auto p = trigger->params()) {
            return *p;
        }
    }
    return none;
}

void setKey(const std::shared_ptr<kq::vo::VObject>& vo, const std::string& key) {
    // A null vo fails both casts and ends without a warning here, as set_trigger has already
    // logged it.
    if (auto* text = dynamic_cast<kq::vo::VOLocaleText*>(vo.get())) {
        text->setName(key);
    } else if (auto* line = dynamic_cast<kq::vo::VOLocaleString*>(vo.get())) {
        line->setName(key);
    } else if (vo) {
        kq::core::Log::warning("tutorial hint: the message is not a locale text, " + key + " not shown");
    }
}

}  // namespace

// Numbers outside 1 to 4 give the vertical arrow, so 5 and 9 name the same element. set_trigger
// treats 0 and below as no arrow before it asks.
std::string TutorialHint::arrowName(int32_t type) {
    switch (type) {
        case 1:
            return "arrow-diag-left-u";
        case 2:
            return "arrow-diag-left-d";
        case 3:
            return "arrow-diag-right-u";
        case 4:
            return "arrow-diag-right-d";
        default:
            return "arrow-vert";
    }
}

// True when the trigger's name ends with will: "hint.bar" matches "bar", compared from position 8
// - 3 = 5. An empty will would end every name, so it is refused, and the size test keeps the
// unsigned subtraction from wrapping.
bool TutorialHint::matches(const std::string& triggerName, const std::string& will) {
    return !will.empty() && triggerName.size() >= will.size() &&
           triggerName.compare(triggerName.size() - will.size(), will.size(), will) == 0;
}

std::shared_ptr<kq::vo::VObject> TutorialHint::get_arrow(int32_t type) {
    const std::string name = arrowName(type);
    auto arrow = getByName(name);
    if (!arrow) {
        kq::core::Log::warning("tutorial hint: no arrow " + name + " in " + xmlFileName.value_or("the hint"));
    }
    return arrow;
}

void TutorialHint::set_trigger(const std::shared_ptr<kq::game::stats::Trigger>& t) {
    trigger = t;
    // Calls off an unfinished close: process ignores its event once closing is false, and a fade
    // left running could still change the alpha set to 1 below.
    closing = false;
    stopAnimation(closeFade);
    const kq::xml::Attributes& p = paramsOf(t);
    const std::string name = t ? t->getName() : std::string();

    const bool top = kq::util::Ascii::equalsIgnoreCase(p.get("placement", "bottom"), "top");
    const auto hideFrame = getByName(top ? "frame" : "frame_top");
    const auto hideMsg = getByName(top ? "msg" : "msg_top");
    for (const auto& vo : {hideFrame, hideMsg}) {
        if (vo) {
            vo->setVisible(false);
        }
    }
    frame = getByName(top ? "frame_top" : "frame");
    msg = getByName(top ? "msg_top" : "msg");
    if (!frame || !msg) {
        kq::core::Log::warning("tutorial hint: no " + std::string(top ? "frame_top/msg_top" : "frame/msg") + " in " +
                               xmlFileName.value_or("the hint"));
    }
    setKey(msg, name);
    for (const auto& vo : {frame, msg}) {
        if (vo) {
            vo->setAlpha(1.0f);
            vo->setVisible(true);
        }
    }

    clearArrows();
    const int32_t type1 = p.get("arrow1_type", int32_t{0});
    if (type1 > 0) {
        arrow1 = showArrow(type1, p.get("arrow1_x", int32_t{0}), p.get("arrow1_y", int32_t{0}), 0, ARROW_BOB,
                           p.get("arrow1_time", int64_t{1000}), arrow1_anm);
    }
    const int32_t type2 = p.get("arrow2_type", int32_t{0});
    // Names are compared rather than numbers, because different types can share the vertical
    // arrow.
    if (type1 > 0 && type2 > 0 && arrowName(type1) == arrowName(type2)) {
        // One element cannot be in two places: the second placement would win.
        kq::core::Log::warning("tutorial hint " + name + ": both arrows are " + arrowName(type1) +
                               ", only arrow 2 shows");
    }
    if (type2 > 0) {
        arrow2 = showArrow(type2, p.get("arrow2_x", int32_t{0}), p.get("arrow2_y", int32_t{0}), ARROW_BOB, 0,
                           p.get("arrow2_time", int64_t{1000}), arrow2_anm);
    }
}

std::shared_ptr<kq::vo::VObject> TutorialHint::showArrow(int32_t type, int32_t x, int32_t y, int32_t dx, int32_t dy,
                                                         int64_t time, std::shared_ptr<kq::core::TimerAnimator>& anm) {
    auto arrow = get_arrow(type);
    if (!arrow) {
        return nullptr;
    }
    arrow->move(kq::geom::Point(x, y));
    // The address of the timer field tells which arrow this is: only arrow 1 may leave the data's
    // place for a client's balloon.
    if (&anm == &arrow1_anm) {
        pointAtClient(arrow);
    }
    arrow->setAlpha(1.0f);
    arrow->setVisible(true);
    // A bob needs a length; a zero or negative time in the data keeps the arrow still.
    if (time > 0) {
        anm = std::make_shared<kq::core::TimerAnimator>(
            static_cast<float>(time),
            std::vector<std::shared_ptr<kq::core::Animated>>{std::make_shared<kq::vo::effect::Shift>(arrow, dx, dy, 0)},
            false);
        anm->loop(kq::core::Animator::Repeat::REVERSED, -1);
        addTask(anm);
        anm->start();
    } else {
        kq::core::Log::warning("tutorial hint: arrow time " + std::to_string(time) + " ms, the arrow does not bob");
    }
    return arrow;
}

// Without a trigger, a matching client or a balloon, the arrow keeps the place it already has.
void TutorialHint::pointAtClient(const std::shared_ptr<kq::vo::VObject>& arrow) const {
    if (!trigger) {
        return;
    }
    const std::string& name = trigger->getName();
    // From the last client to the first, so the first matching client in list order wins.
    const auto clients = vo::Client::GetClients();
    for (auto it = clients.rbegin(); it != clients.rend(); ++it) {
        const auto& client = *it;
        if (!client || !matches(name, client->getWill())) {
            continue;
        }
        const auto& balloon = client->getBaloon();
        if (!balloon) {
            continue;
        }
        // The top centre of the balloon: the arrows' tips are their anchors.
        const kq::geom::Rectangle r = balloon->getAbsRect(nullptr);
        // A balloon at x 200, y 50 with width 80 puts the arrow at (240, 50).
        arrow->move(kq::geom::Point(r.x + r.width / 2, r.y));
    }
}

// Takes the field by reference and empties it, so a repeated call does nothing.
void TutorialHint::stopAnimation(std::shared_ptr<kq::core::TimerAnimator>& anm) {
    if (anm) {
        anm->stop();
        removeTask(anm);
        anm.reset();
    }
}

// Goes through every arrow type rather than just arrow1 and arrow2, so an arrow that neither field
// refers to is hidden too. It looks names up directly instead of through get_arrow, which would
// log each arrow the hint does not have.
void TutorialHint::clearArrows() {
    stopAnimation(arrow1_anm);
    stopAnimation(arrow2_anm);
    for (const int32_t type : ARROW_TYPES) {
        if (const auto arrow = getByName(arrowName(type))) {
            arrow->setVisible(false);
        }
    }
    arrow1.reset();
    arrow2.reset();
}

// The screen underneath resumes at once, while the message is still fading. The close itself hangs
// on the scheduled event and not on the fade, so a hint with no visible frame or message closes
// too.
void TutorialHint::startClosing() {
    if (const auto under = std::dynamic_pointer_cast<kq::screen::Screen>(getParent())) {
        under->resume();
    }
    closing = true;
    pendingClose = std::make_shared<kq::event::KQEvent>(weak_from_this(), EVENT_CLOSE_HINT);
    schedule(CLOSE_TIME, pendingClose);
    std::vector<std::shared_ptr<kq::core::Animated>> fades;
    for (const auto& vo : {frame, msg}) {
        if (vo && vo->visible()) {
            fades.push_back(std::make_shared<kq::vo::effect::Fade>(vo, 0.0f));
        }
    }
    stopAnimation(closeFade);
    if (!fades.empty()) {
        closeFade = animate(CLOSE_TIME, fades);
    }
    // The arrows do not fade: they disappear as soon as closing starts.
    clearArrows();
}

void TutorialHint::finishClosing() { close(); }

void TutorialHint::close() {
    // Tested before the base class closes the screen, so closing an already closed hint leaves the
    // statistic alone.
    if (!closed()) {
        stats::StatsManager::set("stats", "hint_opened", 0.0f);
    }
    closing = false;
    pendingClose.reset();
    stopAnimation(closeFade);
    clearArrows();
    XMLScreen::close();
}

bool TutorialHint::dispatch(const std::shared_ptr<kq::event::Event>& event) {
    if (event && event->getID() == kq::event::MouseEvent::MOUSE_CLICKED &&
        std::dynamic_pointer_cast<kq::event::MouseEvent>(event)) {
        // The first click is used up by starting the close; later ones go to the base class, so
        // they cannot schedule a second close.
        if (!closing) {
            startClosing();
            return true;
        }
    }
    return XMLScreen::dispatch(event);
}

bool TutorialHint::process(const std::shared_ptr<kq::event::KQEvent>& event) {
    if (event && event->getID() == EVENT_CLOSE_HINT) {
        // If set_trigger shows a new hint during a close and that hint is clicked too, the first
        // event arrives with closing true again; only the comparison with pendingClose keeps it
        // from cutting the second fade short. Outdated events still return true and do not reach
        // the base class.
        if (closing && event == pendingClose) {
            finishClosing();
        }
        return true;
    }
    return XMLScreen::process(event);
}

}  // namespace game::vn::game
