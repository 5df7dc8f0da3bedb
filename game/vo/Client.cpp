/*
 * Carries a client from its template to its departure. init builds the patience timer, the walker
 * and the wish count, and needs a client already held by a shared_ptr. Timer ticks return through
 * process, which lowers joy and posts LOST to the parent at -1. showBaloon draws the next wish
 * through nextService, and releaseService hands the client back from a service to the scene.
 * setJoy restarts the patience timer, so code that wants it still has to stop it afterwards. A
 * process-wide list under one lock lets getRandomService weigh a wish against those of the other
 * clients.
 */
#include "game/vo/Client.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string>

#include "engine/core/Exception.h"
#include "engine/core/Log.h"
#include "engine/core/TimerAnimator.h"
#include "engine/engine/DataRes.h"
#include "engine/event/KQEvent.h"
#include "engine/ivo/IVObject.h"
#include "engine/ivo/VListButton.h"
#include "engine/screen/Screen.h"
#include "engine/util/Ascii.h"
#include "engine/util/Numbers.h"
#include "engine/util/Saturating.h"
#include "engine/util/StringUtil.h"
#include "engine/util/Utf16.h"
#include "engine/vo/VOAnimation.h"
#include "engine/vo/VOParticles.h"
#include "engine/vo/VOString.h"
#include "engine/vo/ZPoint.h"
#include "engine/vo/effect/Fade.h"
#include "engine/vo/effect/Killer.h"
#include "engine/vo/effect/Shift.h"
#include "engine/xml/Attributes.h"
#include "engine/xml/VOFactory.h"
#include "game/game/ClientEvent.h"
#include "game/game/PathMover.h"
#include "game/stats/StatsManager.h"
#include "game/vo/Scene.h"
#include "game/vo/Service.h"
#include "game/vo/ServicePoint.h"

namespace game::vn::vo {

namespace {

using game::ClientEvent;
using kq::util::Numbers;

// The process-wide client list. It does not own the clients: each one enters when it is
// made and leaves when it is deleted or destroyed, so the list never holds a dead client.
std::recursive_mutex& clientsLock() {
    // A function-local static is built on first use, and its building is thread-safe, so even a
    // client made during static initialisation finds the lock ready.
    static std::recursive_mutex lock;
    return lock;
}

// The caller must hold clientsLock while it uses the returned reference.
std::vector<Client*>& clientsList() {
    static std::vector<Client*> list;
    return list;
}

// A sign rises this many pixels while it fades.
constexpr int32_t SIGN_RISE = 50;
constexpr int64_t SIGN_TIME = 1000;
constexpr int64_t CLICK_ANIM_TIME = 100;
constexpr int64_t PARTICLE_STOP_TIME = 1000;

// Drops empty pieces, so doubled spaces do no harm and a text of one space gives no names at all.
std::vector<std::string> splitNames(const std::string& text) {
    std::vector<std::string> out;
    for (std::string& piece : kq::util::StringUtil::split(text, " ")) {
        if (!piece.empty()) out.push_back(std::move(piece));
    }
    return out;
}

// Gives null both when the object is no list (or is null) and when the list has no such id.
kq::vo::VObjectPtr childByID(const kq::vo::VObjectPtr& o, std::string_view id) {
    auto* list = dynamic_cast<kq::vo::VOList*>(o.get());
    return list != nullptr ? list->getByID(kq::util::Utf16::hash(id)) : nullptr;
}

}  // namespace

// ---- Chunk, ParticleStopper ----

void Client::Chunk::incW(float d) { w = std::clamp(w + d, 0.0f, 1.0f); }

// Empty because only the end of the run matters: the particles keep emitting until finish.
void Client::ParticleStopper::animate(float) {}

// The target may be the particle object itself or a list with particle objects inside; in the
// second case each one found by lookUp is stopped.
void Client::ParticleStopper::finish() {
    if (auto* particles = dynamic_cast<kq::vo::VOParticles*>(src.get())) {
        particles->setStarted(false);
    } else if (src) {
        std::vector<std::shared_ptr<kq::vo::VOParticles>> inside;
        kq::vo::VOList::lookUp(src, inside);
        for (const auto& p : inside) p->setStarted(false);
    }
    finished_ = true;
}

// ---- class-wide ----

std::vector<std::shared_ptr<Client>> Client::GetClients() {
    const std::lock_guard guard(clientsLock());
    std::vector<std::shared_ptr<Client>> out;
    out.reserve(clientsList().size());
    // The raw pointers stay valid during this walk: a client being destroyed on another thread
    // waits for the lock in Unlist before its bases are torn down, and its weak pointer no longer
    // locks by then.
    for (Client* c : clientsList()) {
        // A client still being made is not shared yet; it is listed once it is.
        if (auto shared = std::static_pointer_cast<Client>(c->weak_from_this().lock())) out.push_back(std::move(shared));
    }
    return out;
}

// Counts through the snapshot, so a client not yet held by a shared_ptr is left out.
int32_t Client::CountClients() { return static_cast<int32_t>(GetClients().size()); }

void Client::Clear() {
    const std::lock_guard guard(clientsLock());
    // Clients that outlive this are no longer listed; their later Unlist finds nothing and answers
    // false.
    clientsList().clear();
}

bool Client::Unlist(const Client* client) {
    const std::lock_guard guard(clientsLock());
    auto& list = clientsList();
    const auto it = std::find(list.begin(), list.end(), client);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

// dx is tested first, so it decides a diagonal step: (1, -1) gives "RU", not "RD".
std::string Client::getMoveState(float dx, float dy) {
    if (dx > 0.0f) return "RU";
    if (dx < 0.0f) return "LD";
    if (dy > 0.0f) return "LU";
    if (dy < 0.0f) return "RD";
    return "W";
}

bool Client::removeElementFromArray(std::vector<std::string>& array, const std::string& n) {
    const auto before = array.size();
    array.erase(std::remove(array.begin(), array.end(), n), array.end());
    return array.size() != before;
}

void Client::swap(std::vector<Chunk>& list, int32_t i, int32_t j) {
    // at() checks the range, so a bad index throws std::out_of_range instead of touching foreign
    // memory.
    std::swap(list.at(static_cast<std::size_t>(i)), list.at(static_cast<std::size_t>(j)));
}

// ---- life ----

Client::Client() {
    const std::lock_guard guard(clientsLock());
    clientsList().push_back(this);
}

// Repeats the Unlist of deleteVO for a client that was never deleted that way; a second call finds
// nothing and changes nothing.
Client::~Client() { Unlist(this); }

bool Client::deleteVO() {
    Unlist(this);
    return kq::vo::VOList::deleteVO();
}

void Client::init(const kq::xml::Attributes& a, const std::shared_ptr<kq::engine::DataRes>& scope) {
    kq::vo::VOList::init(a, scope);
    // Set before setAnimation below, since createRef looks definitions up in this scope. A null
    // scope keeps the former one.
    if (scope) res = scope;
    // The current values serve as defaults, so an attribute missing from a second init keeps what
    // the first one set.
    name_ = a.get("name", name_);
    tips = a.get("tips", tips);
    joy_ = a.get("joy", joy_);
    patience = a.get("patience", patience);
    time_ = a.get("time", time_);
    cols_ = a.get("cols", cols_);
    moveTime_ = a.get("move.t", moveTime_);
    p.move(static_cast<float>(x), static_cast<float>(y));

    // Each client walks at its own pace, within 10 % of the template's step time.
    const int32_t m = moveTime_;
    // From 10 ms up, tenth is at least 1, so the random draw below has a range that is not empty.
    if (m < 10) {
        throw kq::core::Exception("client template " + name_ + ": move.t " + std::to_string(m) +
                                  " ms is below 10 ms, no step time can be drawn");
    }
    if (cols_ <= 0) {
        throw kq::core::Exception("client template " + name_ + ": cols " + std::to_string(cols_) +
                                  " must be positive (the walk's frame time is time / cols)");
    }
    const int32_t tenth = m / 10;
    // For m = 1000, tenth is 100 and the draw adds 0 to 199 before 100 is taken off, which gives a
    // step of 900 to 1099 ms.
    const int32_t step = m + rnd.nextInt(2 * tenth) - tenth;

    // A second init replaces the patience timer: the old one must not tick on.
    if (joyTicker) {
        joyTicker->stop();
        tasks.removeObject(joyTicker.get());
    }
    joyTicker = std::make_shared<kq::core::TimerAnimator>(static_cast<float>(Numbers::toLong(patience * 1000.0f)));
    // The client owns this timer, so the event and the parent link get weak references; owning
    // ones would form a cycle that keeps both alive.
    joyTicker->setEvent(std::make_shared<ClientEvent>(weak_from_this(), ClientEvent::JOY_TICK));
    joyTicker->setParent(weak_from_this());
    const auto self = std::static_pointer_cast<Client>(shared_from_this());
    if (mover) {
        mover->stop();
        tasks.removeObject(mover->getTimer().get());
    }
    // The last argument is the time of one walk frame: the default 4000 ms over 10 columns gives
    // 400 ms. The check of cols_ above keeps this division from dividing by zero.
    mover = std::make_shared<game::PathMover>(self, step, time_ / cols_);

    // The level's wishable services and how many wishes a client makes.
    std::string list = " ";
    // Without a screen or its parameters both counts stay 0 and the list is empty, so srvCount
    // becomes 0 and the first wish is "pay".
    int32_t min = 0;
    int32_t max = 0;
    if (const auto screen = std::dynamic_pointer_cast<kq::screen::Screen>(getScreen()); screen && screen->params()) {
        const auto& params = *screen->params();
        list = params.get("services", list);
        min = params.get("min.client.service.count", min);
        max = params.get("max.client.service.count", max);
    }
    services = splitNames(list);
    if (static_cast<int32_t>(services.size()) > MAX_SERVICES) {
        kq::core::Log::error(this, "the level lists " + std::to_string(services.size()) + " services, more than " +
                                       std::to_string(MAX_SERVICES) + ": the rest are not wished for");
        services.resize(static_cast<std::size_t>(MAX_SERVICES));
    }
    setAnimation("W");
    const auto n = static_cast<int32_t>(services.size());
    // Together these two checks guarantee min <= min(n, max), so the range drawn from below holds
    // at least one value.
    if (n < min) throw kq::core::Exception(ERROR_MIN_SERVICES);
    if (max < min) throw kq::core::Exception(ERROR_MIN_MAX);
    // With 5 services, min 2 and max 3 the draw is nextInt(2), so the client makes 2 or 3 wishes
    // before it pays. With only 2 services the same limits leave exactly 2.
    srvCount = min + rnd.nextInt(std::min(n, max) - min + 1);
}

// ---- short operations ----

const grid::Cell& Client::cell() const { return p; }

std::shared_ptr<kq::vo::VOAnimation> Client::getAnimation() {
    if (auto a = std::dynamic_pointer_cast<kq::vo::VOAnimation>(avo)) return a;
    std::vector<std::shared_ptr<kq::vo::VOAnimation>> inside;
    kq::vo::VOList::lookUp(avo, inside);
    return inside.empty() ? nullptr : inside.front();
}

const kq::vo::VObjectPtr& Client::getBaloon() const { return balloon; }

bool Client::getLoathPay() const { return loath_pay; }

const kq::vo::VObjectPtr& Client::getOverZVO() const { return overz; }

const std::string& Client::getPrevWill() const { return prev_will; }

std::shared_ptr<Service> Client::getService() const { return std::dynamic_pointer_cast<Service>(getParent()); }

const std::string& Client::getWill() const { return will; }

void Client::hideBaloon() {
    // Clearing the mark makes the hiding the client's own: a later setBalloonCrowded(false) sees
    // no change and does not bring the balloon back.
    balloonCrowded = false;
    if (balloon) balloon->hide();
}

void Client::setBalloonCrowded(bool crowded) {
    if (!balloon || crowded == balloonCrowded) return;
    if (crowded) {
        // Only a balloon on show gives way; one hidden by the client stays the client's.
        if (!balloon->visible()) return;
        balloon->hide();
    } else {
        balloon->show();
    }
    balloonCrowded = crowded;
}

bool Client::isMoving() const { return mover && mover->isMoving(); }

float Client::joy() const { return joy_; }

void Client::move(grid::CellListPtr path) { move(std::move(path), nullptr); }

void Client::move(grid::CellListPtr path, std::shared_ptr<ClientEvent> ev) {
    if (!mover) {
        kq::core::Log::error(this, "client " + name_ + " cannot walk before its init");
        return;
    }
    mover->start(std::move(path), std::move(ev));
}

const std::string& Client::name() const { return name_; }

void Client::resumeJoyTicker() {
    if (!joyTicker) return;
    joyTicker->start();
    addTask(joyTicker);
}

void Client::stopJoyTicker() {
    if (joyTicker) joyTicker->stop();
}

void Client::setBaloonPos(const std::optional<kq::geom::Point>& pos) { balloonPos = pos; }

void Client::project(float cx, float cy, kq::vo::ZPoint& out) const {
    // The parent at the moment of the call decides how the cell is read, so the same numbers land
    // elsewhere once the client has moved between a service and the scene.
    if (std::dynamic_pointer_cast<Service>(getParent())) {
        Service::project(cx, cy, out);
    } else {
        Scene::toScreen(cx, cy, out);
    }
}

void Client::setCell(float cx, float cy) {
    p.move(cx, cy);
    kq::vo::ZPoint at;
    project(cx, cy, at);
    // This three-argument form places the node on the screen at once; the forms that take a path
    // start a walk.
    move(at.x, at.y, at.z);
}

void Client::setCell(const grid::Cell& c) { setCell(c.x, c.y); }

void Client::setCell(const kq::geom::Point& pt) { setCell(static_cast<float>(pt.x), static_cast<float>(pt.y)); }

void Client::putCell(float cx, float cy) { p.move(cx, cy); }

void Client::setLoathPay(bool b) { loath_pay = b; }

void Client::setName(const std::string& n) { name_ = n; }

void Client::startServed(const std::string& state) {
    setAnimation(state);
    hideBaloon();
}

void Client::startWaiting() {
    if (joyTicker) {
        joyTicker->restart();
        addTask(joyTicker);
    }
    if (balloon) balloon->show();
}

void Client::stopMoving() {
    if (mover) mover->stop();
}

void Client::stopWaiting() {
    stopJoyTicker();
    hideBaloon();
}

// Computes the place afresh each time: the point set by the service if there is one, else the
// right edge of the animation, plus the nudge. With the animation at x = -20, 60 wide, and a nudge
// of 5, the balloon goes to x = 45.
void Client::updateBaloonPos() {
    if (!balloon) return;
    if (balloonPos) {
        balloon->move(Numbers::wrapAdd(balloonPos->x, balloonNudge.x), Numbers::wrapAdd(balloonPos->y, balloonNudge.y));
    } else if (avo) {
        balloon->move(Numbers::wrapAdd(Numbers::wrapAdd(avo->x, avo->getWidth()), balloonNudge.x),
                      Numbers::wrapAdd(avo->y, balloonNudge.y));
    }
}

void Client::setBalloonNudge(const kq::geom::Point& d) {
    if (d.x == balloonNudge.x && d.y == balloonNudge.y) return;
    // The nudge replaces the former one and is not added to it: 5 and then 8 leaves the balloon 8
    // pixels off its place, not 13.
    balloonNudge = d;
    updateBaloonPos();
}

void Client::holdBalloon(BalloonLayout by, const kq::geom::Point& own, const kq::geom::Point& offset) {
    heldBy = by;
    // Kept as a weak pointer, so remembering the placement does not keep a replaced balloon alive.
    heldBalloon = balloon;
    heldOwn = own;
    heldOffset = offset;
}

std::optional<kq::geom::Point> Client::balloonHeld(BalloonLayout by, const kq::geom::Point& own) const {
    if (by == BalloonLayout::none || by != heldBy || !balloon || !balloon->visible() || isMoving()) {
        return std::nullopt;
    }
    // The balloon is known to be non-null here, so an expired pointer can never match it. A new
    // balloon ends the hold even when it stands at the same place.
    if (heldBalloon.lock() != balloon || own.x != heldOwn.x || own.y != heldOwn.y) {
        return std::nullopt;
    }
    return heldOffset;
}

kq::geom::Rectangle Client::balloonRect() {
    if (!balloon) return {};
    const kq::geom::Rectangle r = balloon->getAbsRect(nullptr);
    const kq::vo::ZPoint& at = balloon->getAbsPos(nullptr);
    const auto flash = balloonFlash.lock();
    // A flash that has just ended is let go of its balloon but still counts in the balloon's
    // bounds until the balloon's list sweeps it, a frame later: measured then, the balloon
    // seemed to stand elsewhere, and the floor laid it out anew.
    const bool flashing = flash && (flash->hasParent(balloon.get()) || flash->deleted());
    if (!flashing || balloonBox.isEmpty()) {
        // The box is kept relative to the balloon's position, so it stays right while the balloon
        // moves. With the balloon at (100, 50) and bounds from (90, 45), the box starts at (-10,
        // -5); if the balloon then moves to (120, 50) during a flash, the answer starts at (110,
        // 45).
        balloonBox = kq::geom::Rectangle(Numbers::wrapSub(r.x, at.x), Numbers::wrapSub(r.y, at.y), r.width, r.height);
        return r;
    }
    return {Numbers::wrapAdd(at.x, balloonBox.x), Numbers::wrapAdd(at.y, balloonBox.y), balloonBox.width,
            balloonBox.height};
}

void Client::draw(kq::core::Render& render, int px, int py) {
    const bool apart = balloonOut;
    // Cleared before anything is drawn, so a request to leave the balloon out counts for one draw
    // only, even when the balloon turns out to be hidden.
    balloonOut = false;
    if (!apart || !balloon || !balloon->visible()) {
        kq::vo::VOList::draw(render, px, py);
        return;
    }
    // release below must pair with a successful prepare, so a refused prepare returns without it.
    if (!prepare(render, px, py)) return;
    for (int32_t i = 0;; ++i) {
        const kq::vo::VObjectPtr child = childAt(i);
        if (!child) break;
        // Besides the balloon this skips hidden children and those that no longer have this client
        // as their parent.
        if (child != balloon && child->hasParent(this) && child->visible()) {
            child->draw(render, Numbers::wrapAdd(child->x, child->getAlignDX()),
                        Numbers::wrapAdd(child->y, child->getAlignDY()));
        }
    }
    release(render);
}

// ---- animations ----

kq::vo::VObjectPtr Client::createRef(const std::string& ref) {
    // Checked first so that a missing definition ends in a warning and a null, which the callers
    // take as "leave things as they are".
    if (!res || !res->getRefData(ref)) {
        kq::core::Log::warning(this, "client " + name_ + ": no definition " + kq::util::Ascii::toUpper(ref));
        return nullptr;
    }
    return kq::xml::VOFactory::Create(ref, res);
}

void Client::setAnimation(const std::string& state) {
    if (anmid == state && avo) return;
    kq::vo::VObjectPtr next = createRef(name_ + "-" + state);
    // Without the pose the client keeps being drawn with the animation it has.
    if (!next) return;
    // The old pose goes only after the new one has been made, so a failed createRef never leaves
    // the client without a picture.
    if (avo) remove(avo);
    avo = std::move(next);
    anmid = state;
    overz = childByID(avo, "overz");
    // The search by id can answer the animation itself; only a separate part inside it counts as
    // the overlay.
    if (overz == avo) overz = nullptr;
    add(avo);
    // A balloon without a set point hangs on the animation's right edge, so a pose of another
    // width moves it.
    updateBaloonPos();
}

void Client::setMoveState(const std::optional<grid::Cell>& next) {
    const std::string state = next ? getMoveState(next->x - p.x, next->y - p.y) : std::string("W");
    setAnimation(state);
    // Gives the animation the walker's step time, so the legs keep pace with this client's own
    // random step.
    if (const auto a = getAnimation(); a && mover) a->setTime(static_cast<float>(mover->getStepTime()));
}

void Client::animateBalloon() {
    if (!balloon) return;
    kq::vo::VObjectPtr click = createRef("click-anim");
    if (!click) return;
    if (auto* list = dynamic_cast<kq::vo::VOList*>(balloon.get())) {
        // Centred on the bubble: the definition's own place is the client's, which put the
        // flash a bubble's height above the balloon, an empty ringed balloon over the guest.
        const kq::vo::VObjectPtr bubble = childByID(balloon, "bubble");
        const kq::geom::Rectangle b = bubble ? bubble->getRect() : list->getBounds();
        // For a bubble at x = 10, 60 wide, and a flash 20 wide, x becomes 10 + 40 / 2 = 30, in the
        // balloon's own coordinates, since the flash is added to the balloon's list.
        click->move(Numbers::wrapAdd(b.x, (b.width - click->getWidth()) / 2),
                    Numbers::wrapAdd(b.y, (b.height - click->getHeight()) / 2));
        balloonFlash = click;
        list->add(click);
        list->animate(CLICK_ANIM_TIME, {std::make_shared<kq::vo::effect::Killer>(click)});
    } else {
        // A balloon that is no list cannot hold the flash, so the flash becomes the client's child
        // at the balloon's place, one z above it.
        click->move(balloon->x, balloon->y);
        click->setZ(Numbers::wrapAdd(balloon->z, 1));
        add(click);
        animate(CLICK_ANIM_TIME, {std::make_shared<kq::vo::effect::Killer>(click)});
    }
}

void Client::launchSign(const std::string& ref, const std::string& font, const std::string& text, int64_t delay) {
    kq::vo::VObjectPtr sign = createRef(ref);
    if (!sign) return;
    if (auto* s = dynamic_cast<kq::vo::VOString*>(sign.get())) {
        s->setFont(font);
        s->set(kq::vo::VOString::Text(text));
    } else {
        // The sign is still shown, with whatever its definition draws; only the text is missing.
        kq::core::Log::warning(this, "sign " + ref + " is no text");
    }
    add(sign);
    // Killer shares the run with Shift and Fade, so the sign leaves the client once it has risen
    // and faded.
    animate(SIGN_TIME, delay,
            {std::make_shared<kq::vo::effect::Shift>(sign, 0, -SIGN_RISE, 0),
             std::make_shared<kq::vo::effect::Fade>(sign, 1.0f, 0.0f), std::make_shared<kq::vo::effect::Killer>(sign)});
}

void Client::launchSignText(const std::string& ref, const std::string& textPart, const std::string& text,
                            int64_t delay) {
    kq::vo::VObjectPtr sign = createRef(ref);
    if (!sign) return;
    if (auto* s = dynamic_cast<kq::vo::VOString*>(childByID(sign, textPart).get())) {
        s->set(kq::vo::VOString::Text(text));
    } else {
        kq::core::Log::warning(this, "sign " + ref + " has no text part " + textPart);
    }
    add(sign);
    animate(SIGN_TIME, delay,
            {std::make_shared<kq::vo::effect::Shift>(sign, 0, -SIGN_RISE, 0),
             std::make_shared<kq::vo::effect::Fade>(sign, 1.0f, 0.0f), std::make_shared<kq::vo::effect::Killer>(sign)});
}

// ---- joy ----

void Client::setJoy(float v) {
    // Each change of joy made here passes through this clamp, so callers may add steps without
    // checking the limits.
    joy_ = std::clamp(v, -1.0f, 1.0f);
    if (auto* meter = dynamic_cast<kq::core::Animated*>(getByID(kq::util::Utf16::hash("joy")).get())) {
        // Maps joy to the meter's 0..1: joy 1 gives 1.0, joy 0 gives 0.49, and joy -1 gives -0.02,
        // which max raises to 0.
        meter->animate(std::max(0.0f, 0.51f * joy_ + 0.49f));
    }
    // Any setting of joy, even to the same value, starts the patience period over.
    if (joyTicker) {
        joyTicker->restart();
        addTask(joyTicker);
    }
}

void Client::incJoy(float d) {
    setJoy(joy_ + d);
    // Counts whole steps of the requested change, not of the clamped one: 0.4 shows "+2" even when
    // joy was already 1. A change smaller than a step shows no sign.
    const int32_t k = Numbers::toInt(d / JOY_STEP);
    if (k > 0) {
        launchSign("joy-sign", "joy_positive", "+" + std::to_string(k), 0);
    } else if (k < 0) {
        launchSign("joy-sign", "joy_negative", std::to_string(k), 0);
    }
}

void Client::incJoy(int32_t n) { incJoy(static_cast<float>(n) * JOY_STEP); }

void Client::animateJoyIncrement(int64_t ms) {
    tick_dt = ms;
    animate_joy = true;
    // Takes away the particles of an earlier run, so a repeated call does not leave two sets on
    // the client. The new ones are only made here; update adds them when joy is full.
    if (prt) remove(prt);
    prt = createRef("effect-2s");
    stopJoyTicker();
}

void Client::update(int64_t dt) {
    kq::vo::VOList::update(dt);
    if (!animate_joy) return;
    tick_acc += dt;
    if (tick_acc <= tick_dt) return;
    // The surplus time is dropped, so one update raises joy by at most one step, however long the
    // frame was.
    tick_acc = 0;
    setJoy(joy_ + JOY_STEP);
    // setJoy has just restarted the patience timer; it must stand still while joy is being filled
    // up.
    stopJoyTicker();
    if (joy_ < 1.0f) return;
    animate_joy = false;
    resumeJoyTicker();
    // With joy full the patience timer runs again and a balloon that takes input is enabled.
    if (auto* b = dynamic_cast<kq::ivo::IVObject*>(balloon.get())) b->enable();
    if (prt) {
        add(prt);
        // The particles emit for 1000 ms, then ParticleStopper ends the emission.
        animate(PARTICLE_STOP_TIME, {std::make_shared<ParticleStopper>(prt)});
    }
}

bool Client::process(const std::shared_ptr<ClientEvent>& e) {
    if (!e || e->getID() != ClientEvent::JOY_TICK) return false;
    // One tick costs one step, so a client starting at joy 0 reaches -1 on the fifth tick unless
    // something raises its joy in between.
    incJoy(-JOY_STEP);
    if (joy_ > -1.0f) {
        if (joyTicker) {
            joyTicker->restart();
            addTask(joyTicker);
        }
        return true;
    }
    // Patience is used up: the balloon goes and the timer, restarted by incJoy, is stopped so that
    // LOST is not posted again by a later tick. Without a parent nobody is told.
    hideBaloon();
    stopJoyTicker();
    if (const auto parent = getParent()) {
        std::make_shared<ClientEvent>(weak_from_this(), ClientEvent::LOST)->post(parent);
    }
    return true;
}

bool Client::process(const std::shared_ptr<kq::event::KQEvent>& e) {
    // A null event or one of another type fails the cast and is answered with false.
    if (const auto ce = std::dynamic_pointer_cast<ClientEvent>(e)) return process(ce);
    return false;
}

// ---- wishes ----

std::string Client::nextService() {
    const std::string wish = srvCount > 0 ? getRandomService() : std::string("pay");
    // Counted down after the choice: with srvCount 2 the wishes are service, service, pay. The
    // count then goes below 0, and each further call answers "pay".
    --srvCount;
    return wish;
}

std::string Client::getRandomService() {
    std::shared_ptr<Scene> scene;
    // A client inside a service reaches the scene through it; one walking the floor has the scene
    // as its parent.
    if (const auto s = getService()) scene = s->scene();
    if (!scene) scene = std::dynamic_pointer_cast<Scene>(getParent());
    if (!scene) {
        kq::core::Log::error(this, "client " + name_ + " wishes without a scene: it goes to pay");
        return "pay";
    }
    const auto self = std::static_pointer_cast<Client>(shared_from_this());
    std::vector<Chunk> chunks;
    for (const std::string& n : services) {
        // Among the scene's services, not a deep search: another part (a HUD's slider) may
        // carry the same id.
        std::shared_ptr<Service> service;
        for (const auto& s : scene->getServices()) {
            if (s && s->getID() == kq::util::Utf16::hash(n)) {
                service = s;
                break;
            }
        }
        if (!service) {
            kq::core::Log::warning(this, "the level lists the service " + n + ", which the scene does not have");
            continue;
        }
        chunks.emplace_back(1.0f, std::move(service), self);
    }
    if (chunks.empty()) {
        kq::core::Log::error(this, "no service of the level can be wished for: the client goes to pay");
        return "pay";
    }
    const std::vector<std::shared_ptr<Client>> others = GetClients();
    // Each other client with the same wish lowers the weight by one place's share: with 4 points,
    // three such clients bring it from 1 to 0.25, and from the fourth on it stays at 0.
    for (Chunk& chunk : chunks) {
        const int32_t points = chunk.s->getNumOfSrvPoints();
        for (const auto& other : others) {
            if (other.get() == this || other->getWill() != chunk.s->name()) continue;
            // A service without points cannot take anyone: it drops out of the weights.
            chunk.incW(points > 0 ? -1.0f / static_cast<float>(points) : -1.0f);
        }
    }
    // Stable exchange sort, largest weight first.
    const auto n = static_cast<int32_t>(chunks.size());
    for (int32_t i = 0; i < n - 1; ++i) {
        for (int32_t j = 0; j < n - 1 - i; ++j) {
            if (chunks[static_cast<std::size_t>(j + 1)].w > chunks[static_cast<std::size_t>(j)].w) swap(chunks, j, j + 1);
        }
    }
    // Sums w[i] * r^i over the sorted weights; the result says how many of the front candidates
    // take part in the draw. For weights 1, 1, 0.5 and r = 0.9 the sum is 1 + 0.9 + 0.405 = 2.305,
    // so one of the first two is chosen. With r = 0.5 it is 1.625, and the first is taken.
    const float r = rnd.nextFloat();
    float sum = 0.0f;
    for (int32_t i = 0; i < n; ++i) {
        sum = static_cast<float>(static_cast<double>(sum) + static_cast<double>(chunks[static_cast<std::size_t>(i)].w) *
                                                                std::pow(static_cast<double>(r), i));
    }
    // A sum between 0 and 1 is rounded up, so the least crowded service still wins. Only a sum of
    // 0, with all weights used up, gives k = 0, and then each candidate has the same chance.
    const int32_t k = sum < 1.0f ? Numbers::ceilToInt(sum) : Numbers::floorToInt(sum);
    int32_t index = k > 0 ? rnd.nextInt(k) : rnd.nextInt(n);
    index = std::clamp(index, 0, n - 1);
    return chunks[static_cast<std::size_t>(index)].s->name();
}

void Client::showBaloon() { showBaloon("baloon"); }

void Client::showBaloon(const std::string& ref) {
    baloonID = ref;
    if (ref.empty()) {
        if (balloon) remove(balloon);
        balloon = nullptr;
        return;
    }
    kq::vo::VObjectPtr next = createRef(ref);
    if (!next) return;
    if (balloon) remove(balloon);
    balloon = std::move(next);
    balloonCrowded = false;
    balloonBox = {};
    // The definition's event does not know whose balloon it is; setting the source lets its
    // receiver tell which client was clicked.
    if (auto* button = dynamic_cast<kq::ivo::VListButton*>(balloon.get()); button && button->getEvent()) {
        button->getEvent()->setSource(weak_from_this());
    }
    // Only a balloon with this part takes a new wish; any other balloon leaves will and srvCount
    // untouched.
    if (const kq::vo::VObjectPtr wills = childByID(balloon, "wills.animation")) {
        prev_will = will;
        will = nextService();
        if (kq::util::Ascii::equalsIgnoreCase(will, "pay")) {
            stats::StatsManager::inc("stats", "wish_pay", 1.0f);
        } else {
            stats::StatsManager::inc("stats", "wish_" + will, 1.0f);
            const auto s = getService();
            // A wish made while the client stands in a service other than "line" does not count as
            // a first wish.
            if (!s || s->name() != "line") stats::StatsManager::inc("stats", "first_wish_" + will, 1.0f);
        }
        int32_t frame = 0;
        if (const auto record = res ? res->getRefData(ref) : nullptr) {
            const std::vector<std::string> names = splitNames(record->get("wills.template", ""));
            const auto it = std::find(names.begin(), names.end(), will);
            // The frame is the wish's position in the template: for "bar dance pay" the wish
            // "dance" shows frame 1. A wish the template does not name falls back to frame 0.
            frame = it == names.end() ? 0 : static_cast<int32_t>(it - names.begin());
        }
        if (auto* anim = dynamic_cast<kq::vo::VOAnimation*>(wills.get())) anim->setFrame(frame);
    }
    updateBaloonPos();
    add(balloon);
    balloon->show();
    // Joy keeps its value; the call brings the "joy" meter up to date, which setJoy looks up anew
    // each time, and restarts the patience timer.
    setJoy(joy_);
}

// ---- services ----

void Client::setServed(int32_t cost, float dJoy) {
    incJoy(dJoy);
    totalCost = kq::util::Saturating::add(totalCost, cost);
    if (joy_ > 0.0f) {
        // Tips grow with the joy steps above zero, and 0.5 is added for rounding: cost 100, rate
        // 0.1 and joy 0.4 give 100 * 0.1 * 2 + 0.5 = 20.5, so 20. This uses the joy after dJoy.
        // localTips holds the last service's tips, while totalTips adds them up.
        localTips = Numbers::toInt(static_cast<float>(cost) * tips * (joy_ / JOY_STEP) + 0.5f);
        totalTips = kq::util::Saturating::add(totalTips, localTips);
    }
    showBaloon();
    if (joyTicker) {
        joyTicker->restart();
        addTask(joyTicker);
    }
}

void Client::setNotServed(float dJoy) {
    incJoy(dJoy);
    // A client that still has wishes left, or has already run up a bill, stays and shows its next
    // wish. Only one with neither leaves the club.
    if (srvCount > 0 || totalCost != 0) {
        showBaloon();
        if (joyTicker) {
            joyTicker->restart();
            addTask(joyTicker);
        }
        return;
    }
    const auto s = getService();
    const auto scene = s ? s->scene() : nullptr;
    if (!scene) return;
    auto out = std::make_shared<kq::event::KQEvent>(weak_from_this(), Scene::EVENT_CLIENT_OUT);
    // The delayed event keeps the client, as the scene's own delayed events do.
    out->setData(shared_from_this());
    scene->schedule(1, out);
    // The balloon is hidden and the service freed at once, while the client itself goes out with
    // the scheduled event.
    hideBaloon();
    releaseService();
}

void Client::assignToServiceCallback(const std::shared_ptr<Service>& service) {
    stopJoyTicker();
    // A service leaves the list once the client is assigned to it, so it is not wished for again.
    // One that is not in the list, such as a second visit, leaves both wishes unchanged.
    if (service && removeElementFromArray(services, service->name())) {
        prev_will = will;
        will = service->name();
    }
}

void Client::releaseService() {
    const std::shared_ptr<Service> s = getService();
    if (!s) return;
    // This owning pointer keeps the client alive between its removal from the service and its
    // adding to the scene.
    const auto self = std::static_pointer_cast<Client>(shared_from_this());
    // The callback and the search for the client's point run while the client is still the
    // service's child; after remove, getService would answer null.
    s->releaseServiceCallback(self);
    if (const auto point = s->getPoint(this)) point->popClient();
    s->setAnimation("A");
    const std::shared_ptr<Scene> scene = s->scene();
    s->remove(self);
    // Inside a service the cell is an offset from it. Adding the service's cell turns it into a
    // floor cell: offset (1, 2) in a service at (10, 5) becomes (11, 7).
    p.translate(s->cell());
    if (scene) scene->add(self);
    if (s->isReceivingTips() && localTips > 0 && joy_ > 0.0f && scene) {
        scene->spawnTips(s, self);
        // Set to 0 after the tips are laid out, so a later release does not pay the same tips
        // again.
        localTips = 0;
    }
    // Sent last, when the point is free and the client is back on the floor, so the service
    // handles the release in its final state.
    s->process(std::static_pointer_cast<kq::event::KQEvent>(
        std::make_shared<ClientEvent>(weak_from_this(), s, ClientEvent::RELEASE_SRV)));
}

}  // namespace game::vn::vo
