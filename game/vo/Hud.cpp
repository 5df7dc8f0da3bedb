#include "game/vo/Hud.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/core/Log.h"
#include "engine/core/TimerAnimator.h"
#include "engine/engine/AudioPlayer.h"
#include "engine/engine/DataRes.h"
#include "engine/engine/LocaleManager.h"
#include "engine/engine/Storage.h"
#include "engine/event/KQEvent.h"
#include "engine/ivo/IVObject.h"
#include "engine/locale/Locale.h"
#include "engine/screen/Screen.h"
#include "engine/util/Numbers.h"
#include "engine/util/Saturating.h"
#include "engine/vo/VOAnimation.h"
#include "engine/vo/VOInt.h"
#include "engine/vo/VOLocaleString.h"
#include "engine/vo/VSlider.h"
#include "engine/vo/effect/Blink.h"
#include "engine/vo/effect/Fade.h"
#include "engine/vo/effect/Fly.h"
#include "engine/vo/effect/Hider.h"
#include "engine/vo/effect/Killer.h"
#include "engine/vo/effect/Rotate.h"
#include "engine/vo/effect/Shift.h"
#include "engine/vo/effect/SubAnimator.h"
#include "engine/xml/Attributes.h"
#include "engine/xml/VOFactory.h"
#include "game/srv/Line.h"
#include "game/stats/StatsManager.h"
#include "game/vo/Scene.h"
#include "game/vo/Spring2.h"

namespace game::vn::vo {

using kq::core::Log;
using kq::core::TimerAnimator;
using kq::util::Numbers;
using ::game::vn::stats::StatsManager;
namespace fx = kq::vo::effect;

namespace {

using AnimatedList = std::vector<std::shared_ptr<kq::core::Animated>>;

constexpr const char* HUD_STATS = "stats";
constexpr int32_t SWAP_IN_X = 982;
constexpr int32_t SWAP_OUT_X = 1187;

// Milliseconds of an animation over `rate` of the bar (saturating: an infinite step gives the
// longest time, never undefined behaviour).
int64_t barTime(float rate) { return Numbers::toInt(std::fabs(rate) * 1000.0f); }

void showObject(const std::shared_ptr<kq::vo::VObject>& o, bool visible) {
    if (o) {
        o->setVisible(visible);
    }
}

}  // namespace

// ---- TrailController ----

bool Hud::TrailController::update(kq::vo::VOParticles::Item&) { return false; }

bool Hud::TrailController::update(kq::vo::VOParticles& emitter, float t) {
    const int32_t x = Numbers::toInt(610.0 * t + 350.0);
    const int32_t y = Numbers::toInt(35.0 - 20.0 * std::cos(t * std::numbers::pi * 1.4));
    emitter.move(x, y, emitter.z);
    return true;
}

// ---- construction and init ----

Hud::Hud() = default;

std::vector<kq::geom::Rectangle> Hud::panels() {
    std::vector<kq::geom::Rectangle> out;
    if (!visible()) {
        return out;
    }
    // The panels by their ids: the HUD also holds passing pieces (the flying tips, the alarm's
    // gears) that balloons need not give way to.
    for (const char* id :
         {"goal.panel", "score.panel", "progress.bar", "tips.plate", "tips.label", "clock", "pause", "swap"}) {
        if (const auto o = getByName(id); o && o->visible()) {
            const kq::geom::Rectangle r = o->getAbsRect(nullptr);
            if (!r.isEmpty()) {
                out.push_back(r);
            }
        }
    }
    return out;
}

std::shared_ptr<kq::vo::VObject> Hud::find(const std::string& name) {
    if (auto o = getByName(name)) {
        return o;
    }
    // "group.member": the group by its id, the member by name inside it.
    const auto dot = name.find('.');
    if (dot == std::string::npos) {
        return nullptr;
    }
    const auto group = std::dynamic_pointer_cast<kq::vo::VOList>(getByName(name.substr(0, dot)));
    return group ? group->getByName(name.substr(dot + 1)) : nullptr;
}

void Hud::init(const kq::xml::Attributes& a, const std::shared_ptr<kq::engine::DataRes>& scope) {
    VOList::init(a, scope);
    // The HUD's band lies over the floor, mostly empty: it takes a press only on one of its
    // parts, and one beside them reaches the floor (the top of the bar's cocktail mixer).
    if (auto* h = getHandler()) h->setHitChilds(true);
    res = scope;
    voScore = std::dynamic_pointer_cast<kq::vo::VOInt>(find("score.value"));
    voTips = std::dynamic_pointer_cast<kq::vo::VOInt>(find("progress.tips"));
    voProgress = std::dynamic_pointer_cast<kq::vo::VSlider>(find("progress.bar"));
    voGoal = std::dynamic_pointer_cast<kq::vo::VOInt>(find("goal.value"));
    voGoalLabel = std::dynamic_pointer_cast<kq::vo::VOLocaleString>(find("goal.label"));
    if (const auto chain = std::dynamic_pointer_cast<kq::vo::VOList>(getByName("chain"))) {
        voChainGained = chain->getByName("gained");
        voChainFailed = chain->getByName("failed");
    }
    voSwap = getByName("swap");
    voSwapAnimation = std::dynamic_pointer_cast<kq::vo::VOAnimation>(find("swap.anim"));

    // 1. The swap control exists once the ship levels are open and either three of them were
    // won in gold or a ship level is being played.
    const std::string played = kq::engine::Storage::get("play", "level", "");
    const bool shipLevel = played == "55" || played == "56" || played == "57";
    swapHidden = !(StatsManager::getValue(HUD_STATS, "bonus.ship-levels") > 0.0f &&
                   (StatsManager::getValue(HUD_STATS, "ship_levels_on_gold") >= 3.0f || shipLevel));
    if (swapHidden && voSwap) {
        voSwap->setVisible(false);
        if (const auto button = std::dynamic_pointer_cast<kq::ivo::IVObject>(voSwap)) {
            button->disable();
        }
    }

    // 2. The swap animation's blinker, created stopped.
    AnimatedList blink;
    if (voSwapAnimation) {
        blink = {std::make_shared<fx::Blink>(voSwapAnimation, 20), std::make_shared<fx::Hider>(voSwapAnimation)};
    }
    swapAnimator = std::make_shared<TimerAnimator>(20000.0f, blink, false);
    swapAnimator->loop(-1);
    swapAnimator->setAutokill(false);
    addTask(swapAnimator);

    // 3. The level's figures from the screen's parameters.
    std::shared_ptr<kq::xml::Attributes> params;
    if (const auto screen = std::dynamic_pointer_cast<kq::screen::Screen>(getScreen())) {
        params = screen->params();
    }
    if (params) {
        const auto& p = *params;
        levelTime = p.get("level.time", int32_t{0});
        goal = p.get("level.goal", int32_t{0});
        expert = p.get("level.expert", int32_t{0});
        master = p.get("level.master", int32_t{0});
        a1 = p.get("progression.tips.a1", 0.0f);
        d = p.get("progression.tips.d", 0.0f);
        b1 = p.get("progression.clicks.b1", 0.0f);
        q = p.get("progression.clicks.q", 0.0f);
        N = p.get("progression.length", int32_t{1});
        overtips = p.get("progression.overtips", 1.0f);
        scoreIncrementTime = p.get("score.increment.ms", int32_t{1000});
        if (scoreIncrementTime < kIncrementMsLeast || scoreIncrementTime > kIncrementMsMost) {
            // The counter divides by it; the level limits refuse such a level, a HUD made
            // without them says what it counts with instead.
            const int32_t used = std::clamp(scoreIncrementTime, kIncrementMsLeast, kIncrementMsMost);
            Log::warning(this, "hud: score.increment.ms=" + std::to_string(scoreIncrementTime) + " outside " +
                                   std::to_string(kIncrementMsLeast) + ".." + std::to_string(kIncrementMsMost) + ", " +
                                   std::to_string(used) + " used");
            scoreIncrementTime = used;
        }
    } else {
        Log::warning(this, "hud: no screen parameters, the level's figures are 0");
    }

    // 4. The first target and the first chain's tips.
    setGoal(goal);
    setTips(firstTips());

    // 5. The clock turns once over the level time and then rings the end.
    const int64_t levelMs = static_cast<int64_t>(levelTime) * 1000;
    AnimatedList clock;
    if (const auto arrow = getByName("arrow")) {
        // The hand turns about the point it is placed at (the face's centre): its picture is
        // drawn shifted by the alignment offset, so that point lies at minus the offset inside
        // the picture, given to the turn as a fraction of the picture's size.
        const float w = static_cast<float>(std::max(arrow->getWidth(), 1));
        const float h = static_cast<float>(std::max(arrow->getHeight(), 1));
        const float fx = static_cast<float>(-arrow->getAlignDX()) / w;
        const float fy = static_cast<float>(-arrow->getAlignDY()) / h;
        clock.push_back(std::make_shared<fx::Rotate>(arrow, static_cast<float>(2.0 * std::numbers::pi), fx, fy));
    }
    animate(std::max<int64_t>(levelMs, 1), event(EVENT_TIME_OVER), clock);
    if (levelTime > 2) {
        schedule(levelMs - 2000, event(EVENT_PLAY_CLOCK));
    }

    // 6.
    setSwapLevel(0);
    if (voTips) {
        voTips_x = voTips->x;
        voTips_y = voTips->y;
    }
}

// ---- helpers ----

std::shared_ptr<kq::event::KQEvent> Hud::event(int32_t id) { return event(id, shared_from_this()); }

std::shared_ptr<kq::event::KQEvent> Hud::event(int32_t id, const std::shared_ptr<kq::core::Object>& source) {
    return std::make_shared<kq::event::KQEvent>(source, id, -1);
}

void Hud::playSound(const std::string& param) {
    if (const auto screen = std::dynamic_pointer_cast<kq::screen::Screen>(getScreen())) {
        if (const auto& player = screen->player()) {
            player->play(param);
        }
    }
}

std::shared_ptr<kq::vo::VObject> Hud::createFromRef(const std::string& ref) {
    if (!res || !res->getRefData(ref)) {
        // Reported once: the effects are asked for again at every chain and threshold.
        if (missingRefs.insert(ref).second) {
            Log::error(this, "hud: no definition " + ref);
        }
        return nullptr;
    }
    auto o = kq::xml::VOFactory::Create(ref, res);
    if (!o) {
        Log::error(this, "hud: " + ref + " could not be made");
    }
    return o;
}

void Hud::launchEffect() {
    if (auto fxObject = createFromRef("effect-1s")) {
        add(fxObject);
        // The sparkle plays its period once, then goes: a looping one would stay for the night.
        int64_t period = 1000;
        if (const auto d = res ? res->getRefData("effect-1s") : nullptr) {
            period = std::max<int64_t>(d->get("time", int64_t{1000}), 1);
        }
        animate(1, period, AnimatedList{std::make_shared<fx::Killer>(fxObject)});
    }
}

void Hud::setTargetLabel(int32_t target, const std::string& textId) {
    setGoal(target);
    // Every point past the master target sets the label again: the same name is no new
    // text, and its picture is not drawn again.
    if (voGoalLabel && voGoalLabel->getName() != textId) {
        voGoalLabel->setName(textId);
    }
}

void Hud::showBlinker(const std::string& name, std::shared_ptr<TimerAnimator>& anm) {
    const auto o = getByName(name);
    if (!o) {
        return;
    }
    o->setVisible(true);
    if (anm) {
        anm->stop();
        tasks.removeObject(anm.get());
    }
    anm = std::make_shared<TimerAnimator>(4000.0f, AnimatedList{std::make_shared<fx::Blink>(o, 1)}, false);
    anm->loop(-1);
    addTask(anm);
    anm->start();
}

void Hud::hideBlinker(const std::string& name, std::shared_ptr<TimerAnimator>& anm) {
    if (anm) {
        anm->stop();
        tasks.removeObject(anm.get());
        anm.reset();
    }
    showObject(getByName(name), false);
}

int32_t Hud::firstTips() {
    const float share = a1 / 100.0f * static_cast<float>(getGoal());
    return Numbers::ceilToInt(static_cast<double>(share));
}

void Hud::animateProgress(float from, float to) {
    if (!voProgress) {
        return;
    }
    if (progressAnimator) {
        // A newer change of the bar replaces the running one instead of fighting it.
        progressAnimator->stop();
        tasks.removeObject(progressAnimator.get());
    }
    // The bar shows 0..1; an infinite step (no clicks per chain) fills it at once.
    const float shown = std::isfinite(to) ? to : 1.0f;
    progressAnimator = animate(barTime(to - from), AnimatedList{std::make_shared<fx::SubAnimator>(voProgress, from, shown)});
}

void Hud::setSwapSpring(int32_t x) {
    const auto screen = std::dynamic_pointer_cast<kq::screen::Screen>(getScreen());
    if (swapSpring) {
        if (screen) {
            screen->removeTask(swapSpring);
        }
        tasks.removeObject(swapSpring.get());
    }
    swapSpring = std::make_shared<Spring2>(voSwap, x, Spring2::CFM, Spring2::R, Spring2::MASS, Spring2::AxesX);
    if (screen) {
        screen->addTask(swapSpring);
    } else {
        addTask(swapSpring);
    }
}

// ---- the score ----

void Hud::incScore(int32_t k) {
    if (k <= 0) {
        return;
    }
    const int64_t pending = scoreIncrement > 0 ? static_cast<int64_t>(scoreIncrement) + k : k;
    scoreIncrement = static_cast<int32_t>(std::min<int64_t>(pending, std::numeric_limits<int32_t>::max()));
    // The booking time is at least 1 ms (init), so the pace is at least 1 ms a point.
    scoreIncrementDt = std::min(scoreIncrementTime / scoreIncrement + 1, 300);
    // That pace counts more points than milliseconds at about a point a millisecond. A sum it
    // would count for longer than `longest` gets a least rate that counts it within `longest`.
    const int64_t longest = std::max(scoreIncrementTime, kLongestCountMs);
    scoreIncrementRate = scoreIncrement > longest ? (int64_t{scoreIncrement} * 1000 + longest - 1) / longest : 0;
}

void Hud::update(int64_t dt) {
    VOList::update(dt);
    if (scoreIncrement > 0) {
        const int64_t ms = std::clamp<int64_t>(dt, 0, 1000000);
        int64_t step = ms / scoreIncrementDt + 1;
        if (scoreIncrementRate > 0) {
            step = std::max(step, (ms * scoreIncrementRate + 999) / 1000);
        }
        step = std::min<int64_t>(step, scoreIncrement);
        scoreIncrement -= static_cast<int32_t>(step);
        incScore1(static_cast<int32_t>(step));
    }
}

int32_t Hud::getScore() { return voScore ? voScore->getInt() : score; }

int32_t Hud::getEndScore() { return kq::util::Saturating::add(getScore(), std::max(scoreIncrement, 0)); }

bool Hud::isScoreIncremented() { return scoreIncrement <= 0; }

void Hud::incScore1(int32_t k) {
    score = kq::util::Saturating::add(getScore(), k);
    if (voScore) {
        voScore->set(score);
    }
    const int32_t s = score;
    const int32_t g = getGoal();
    if (s >= master) {
        if (masterReached) {
            // The master effects show once; later points only keep the target.
            setTargetLabel(master, "hud.master");
            return;
        }
        if (g == master || g == goal || g == expert) {
            masterReached = true;
            playSound("sound.Master");
            launchEffect();
            setTargetLabel(master, "hud.master");
            hideBlinker("goal-blinker-complete", anm_complete);
            hideBlinker("goal-blinker-silver", anm_silver);
            showBlinker("goal-blinker-gold", anm_gold);
        }
    } else if (s >= expert) {
        if (g == master) {
            setTargetLabel(master, "hud.master");
            return;
        }
        hideBlinker("goal-blinker-complete", anm_complete);
        showBlinker("goal-blinker-silver", anm_silver);
        playSound("sound.Expert");
        launchEffect();
        setTargetLabel(master, "hud.master");
    } else if (s >= goal) {
        if (g == expert) {
            setTargetLabel(expert, "hud.expert");
            return;
        }
        showBlinker("goal-blinker-complete", anm_complete);
        playSound("sound.Goal");
        launchEffect();
        setTargetLabel(expert, "hud.expert");
    }
}

int32_t Hud::isLevelDone() {
    const int32_t s = getScore();
    if (goal <= s && s < expert) {
        return Award::GOAL;
    }
    if (expert <= s && s < master) {
        return Award::SILVER;
    }
    if (s >= master) {
        return Award::GOLD;
    }
    return Award::NOAWARD;
}

// ---- the tips chain ----

int32_t Hud::getGoal() { return voGoal ? voGoal->getInt() : goal; }

void Hud::setGoal(int32_t v) {
    if (voGoal) {
        voGoal->set(v);
    }
}

int32_t Hud::getTips() { return voTips ? voTips->getInt() : 0; }

void Hud::setTips(int32_t v) {
    if (voTips) {
        voTips->set(v);
    }
}

float Hud::getProgress() { return voProgress ? voProgress->getValue() : 0.0f; }

void Hud::setProgress(float p) { animateProgress(getProgress(), p); }

int32_t Hud::advanceProgress() {
    const float clicks = b1 * std::pow(q, static_cast<float>(n - 1));
    const float step = 1.0f / clicks;
    const float v = getProgress();
    const float next = v + step;
    animateProgress(v, next);
    if (next < 1.0f) {
        return 0;
    }
    n = Numbers::wrapAdd(n, 1);
    // The amount is answered now (the scene counts it as chain bonus) and booked when its flight
    // lands: a drop or another chain completed meanwhile changes the badge, not what lands, so
    // the night's chain bonus is what its score received.
    const int32_t amount = getTips();
    chainCredits.push_back(amount);
    if (n <= N) {
        schedule(static_cast<int64_t>(Numbers::toInt(next * 1000.0f)) + 100, event(EVENT_PROGRESS_DONE));
    } else {
        launchFlyingTips();
    }
    return amount;
}

void Hud::dropProgress() {
    const float v = getProgress();
    if (v > 0.0f) {
        playSound("sound.ClickerFail");
        if (voChainFailed) {
            voChainFailed->setVisible(true);
            schedule(CHAIN_EFFECT_TIME, event(EVENT_CHAIN_EFFECT, voChainFailed));
        }
    }
    n = 1;
    // A flying amount keeps the value it pays; its landing shows the new chain's first amount.
    if (chainCredits.empty()) setTips(firstTips());
    animateProgress(v, 0.0f);
}

void Hud::launchChainEffect(const std::shared_ptr<kq::vo::VObject>& object) {
    if (!object) {
        return;
    }
    object->setVisible(true);
    schedule(CHAIN_EFFECT_TIME, event(EVENT_CHAIN_EFFECT, object));
}

void Hud::launchFlyingTips() {
    playSound(n > N ? "sound.ClickerFullOk" : "sound.ClickerOk");
    traildt = 1000;
    AnimatedList flight;
    if (voTips) {
        flight.push_back(std::make_shared<fx::Fly>(voTips, kq::vo::ZPoint(TIPS_TARGET_X, TIPS_TARGET_Y, 10)));
    }
    animate(traildt, event(EVENT_ADD_TIPS), flight);
    if (!voTrailFx) {
        voTrailFx = std::dynamic_pointer_cast<kq::vo::VOParticles>(createFromRef("trail_fx"));
        if (voTrailFx) {
            voTrailFx->setController(std::make_shared<TrailController>());
        }
    }
    if (voTrailFx) {
        if (!voTrailFx->hasParent(this)) {
            add(voTrailFx);
        }
        voTrailFx->restart();
    }
}

void Hud::launchHudSign() {
    if (n <= 1) {
        return;
    }
    const auto screen = std::dynamic_pointer_cast<kq::screen::Screen>(getScreen());
    if (!screen) {
        return;
    }
    if (const auto old = screen->getByName("hud-sign")) {
        old->deleteVO();
    }
    const auto sign = createFromRef("hud-sign");
    if (!sign) {
        return;
    }
    screen->add(sign);
    // Chains longer than the texts go on showing the last one.
    int32_t k = n - 1;
    if (const auto language = kq::engine::LocaleManager::getLocale()) {
        while (k > 1 && !language->contains("hud.sign" + std::to_string(k))) {
            --k;
        }
    }
    const std::string textId = "hud.sign" + std::to_string(k);
    auto text = std::dynamic_pointer_cast<kq::vo::VOLocaleString>(sign);
    if (!text) {
        if (const auto list = std::dynamic_pointer_cast<kq::vo::VOList>(sign)) {
            text = std::dynamic_pointer_cast<kq::vo::VOLocaleString>(list->getByName("text"));
        }
    }
    if (text) {
        text->setName(textId);
    }
    if (hudSignSpring) {
        screen->removeTask(hudSignSpring);
    }
    hudSignSpring = std::make_shared<Spring2>(sign, 300, Spring2::CFM, Spring2::R, Spring2::MASS, Spring2::AxesY);
    screen->addTask(hudSignSpring);
    schedule(1500, event(EVENT_HUD_SIGN));
}

// ---- swaps ----

void Hud::setSwapLevel(int32_t k) {
    if (k == swapLevel) {
        return;
    }
    const auto button = std::dynamic_pointer_cast<kq::ivo::IVObject>(voSwap);
    if (k > 0) {
        if (swapLevel <= 0) {
            setSwapSpring(SWAP_IN_X);
            playSound("sound.SwapSound");
            StatsManager::inc(HUD_STATS, "swap", 1.0f);
        }
        if (voSwapAnimation) {
            voSwapAnimation->setFrame(k > 3 ? 2 : k - 1);
        }
        swapLevel = k;
        if (button && !swapHidden) {
            button->enable();
        }
        swapAnimator->restart();
    } else {
        swapLevel = 0;
        swapAnimator->stop();
        if (button) {
            button->disable();
        }
        setSwapSpring(SWAP_OUT_X);
    }
}

bool Hud::isSwapHidden() { return swapHidden; }

// ---- events ----

void Hud::onTimeOver() {
    playSound("sound.BreakBell");
    if (const auto scene = std::dynamic_pointer_cast<Scene>(getParent())) {
        scene->stopSpawner();
    }
    const auto clock = getByName("clock");
    const auto arrow = getByName("arrow");
    auto shifts = [&](int32_t dc, int32_t da) {
        AnimatedList l;
        if (clock) {
            l.push_back(std::make_shared<fx::Shift>(clock, dc, 0, 0));
        }
        if (arrow) {
            l.push_back(std::make_shared<fx::Shift>(arrow, da, 0, 0));
        }
        return l;
    };
    animate(50, shifts(-15, -5));
    auto shake = std::make_shared<TimerAnimator>(50.0f, shifts(30, 10), false);
    shake->setDelay(50.0f);
    shake->loop(kq::core::Animator::Repeat::REVERSED, 47);
    addTask(shake);
    shake->start();
    animate(50, 2400, shifts(-15, -5));
    for (const char* ref : {"gear-alarm1", "gear-alarm2", "gear-alarm3"}) {
        if (auto gear = createFromRef(ref)) {
            add(gear);
        }
    }
    schedule(2400, event(EVENT_TUTOR_CLOCK));
}

void Hud::onProgressDone() {
    setProgress(0.0f);
    launchFlyingTips();
    launchHudSign();
    launchChainEffect(voChainGained);
    schedule(1000, event(EVENT_TUTOR_CLICKER));
}

void Hud::onAddTips() {
    int32_t amount = getTips();
    if (!chainCredits.empty()) {
        amount = chainCredits.front();
        chainCredits.pop_front();
    }
    incScore(amount);
    const float target = static_cast<float>(getGoal());
    int32_t next = 0;
    if (n <= N) {
        const float share = target * (a1 * std::pow(d, static_cast<float>(n - 1)));
        next = Numbers::toInt(static_cast<double>(share) / 100.0);
    } else {
        next = std::max(1, Numbers::toInt(static_cast<double>(target * overtips) / 100.0));
    }
    setTips(next);
    if (voTips) {
        voTips->move(Numbers::toInt(voTips_x), Numbers::toInt(voTips_y), voTips->z);
    }
}

void Hud::onHudSign() {
    const auto screen = std::dynamic_pointer_cast<kq::screen::Screen>(getScreen());
    if (!screen) {
        return;
    }
    if (hudSignSpring) {
        screen->removeTask(hudSignSpring);
        hudSignSpring.reset();
    }
    const auto sign = screen->getByName("hud-sign");
    if (!sign) {
        return;
    }
    screen->animate(250, std::make_shared<fx::Fade>(sign, 0.5f, 0.0f));
    screen->animate(1, 700, {std::make_shared<fx::Killer>(sign)});
    screen->addTask(std::make_shared<Spring2>(sign, 1000, 0.02f, 0.999f, Spring2::MASS, Spring2::AxesY));
}

void Hud::onTutorClock() {
    if (const auto scene = std::dynamic_pointer_cast<Scene>(getParent())) {
        if (const auto line = std::dynamic_pointer_cast<srv::Line>(scene->getByName("line"))) {
            line->releaseAllClients();
        }
    }
    StatsManager::inc(HUD_STATS, "club_finish", 1.0f);
}

bool Hud::process(const std::shared_ptr<kq::event::KQEvent>& e) {
    switch (e->getID()) {
        case EVENT_TIME_OVER:
            onTimeOver();
            break;
        case EVENT_PROGRESS_DONE:
            onProgressDone();
            break;
        case EVENT_ADD_TIPS:
            onAddTips();
            break;
        case EVENT_PLAY_CLOCK:
            playSound("sound.Clock");
            break;
        case EVENT_HUD_SIGN:
            onHudSign();
            break;
        case EVENT_TUTOR_CLOCK:
            onTutorClock();
            break;
        case EVENT_CHAIN_EFFECT:
            if (const auto o = std::dynamic_pointer_cast<kq::vo::VObject>(e->getSource())) {
                animate(CHAIN_EFFECT_TIME, AnimatedList{std::make_shared<fx::Fade>(o, 1.0f, 0.0f)});
            }
            break;
        case EVENT_SWAP_CLICKED:
            if (const auto scene = std::dynamic_pointer_cast<Scene>(getParent())) {
                scene->launchSwaps();
            }
            break;
        case EVENT_TUTOR_CLICKER:
            StatsManager::inc(HUD_STATS, "bonus_meter", 1.0f);
            StatsManager::inc(HUD_STATS, "night.chain", 1.0f);
            break;
        default:
            break;
    }
    return false;
}

}  // namespace game::vn::vo
