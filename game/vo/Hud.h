#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/geom/Rectangle.h"
#include "engine/vo/VOList.h"
#include "engine/vo/VOParticles.h"

namespace kq::core {
class TimerAnimator;
}
namespace kq::engine {
class DataRes;
}
namespace kq::event {
class KQEvent;
}
namespace kq::vo {
class VOAnimation;
class VOInt;
class VOLocaleString;
class VObject;
class VSlider;
}  // namespace kq::vo
namespace kq::xml {
class Attributes;
}

namespace game::vn::vo {

class Spring2;

// The heads-up display of a level (the scene's child "hud"): the score counter that runs up
// to the booked amount, the level clock with its end-of-time alarm, the three score
// thresholds (goal, expert, master) with their blinkers and sounds, the tips chain (a bar
// filled by clicks on paying clients; a full bar pays a growing tips bonus) and the swap
// button. It answers the level's grade.
//
// The HUD's engine events carry the HUD as source; it answers false for all of them, so its
// parent sees them too. The level parameters come from the screen's parameter record (the
// level file's "param" elements); sounds play on the screen's audio player.
class Hud : public kq::vo::VOList {
public:
    // The grades a level can end with.
    struct Award {
        static constexpr int32_t NOAWARD = 0;
        static constexpr int32_t GOAL = 1;
        static constexpr int32_t SILVER = 2;
        static constexpr int32_t GOLD = 3;
    };

    // Steers the particle trail of the flying tips: the emitter follows an arc along the top of
    // the screen over the trail's emission.
    class TrailController : public kq::vo::VOParticles::Controller {
    public:
        void onStart() override {}
        void onStop() override {}
        bool update(kq::vo::VOParticles::Item& item) override;
        bool update(kq::vo::VOParticles& emitter, float progress) override;
    };

    static constexpr int32_t EVENT = 1000;
    static constexpr int32_t EVENT_TIME_OVER = 1001;
    static constexpr int32_t EVENT_PROGRESS_DONE = 1002;
    static constexpr int32_t EVENT_ADD_TIPS = 1003;
    static constexpr int32_t EVENT_PLAY_CLOCK = 1004;
    static constexpr int32_t EVENT_HUD_SIGN = 1005;
    static constexpr int32_t EVENT_TUTOR_CLOCK = 1006;
    static constexpr int32_t EVENT_CHAIN_EFFECT = 1007;
    static constexpr int32_t EVENT_SWAP_CLICKED = 1008;
    static constexpr int32_t EVENT_TUTOR_CLICKER = 1009;
    static constexpr int32_t CHAIN_EFFECT_TIME = 400;
    // Where the tips amount flies to (the score panel).
    static constexpr int32_t TIPS_TARGET_X = 757;
    static constexpr int32_t TIPS_TARGET_Y = 66;
    // The range of the level's booking time "score.increment.ms" in ms: the level limits refuse
    // a level outside it, and the HUD counts with the nearest value in it.
    static constexpr int32_t kIncrementMsLeast = 1;
    static constexpr int32_t kIncrementMsMost = 10000;
    // A booking counts up at its own pace (about the booking time for a sum of fewer points
    // than milliseconds, a point a millisecond beyond). Only a sum of more points than that pace
    // counts within the longer of the booking time and this many ms is counted faster, within
    // that time: a hostile sum of billions must not hold the end of a night for weeks.
    static constexpr int32_t kLongestCountMs = 3000;

    Hud();
    ~Hud() override = default;

    // The list's own init from the level's "hud" definition, then the swap availability, the
    // level parameters, the shown target and tips amount, and the clock.
    void init(const kq::xml::Attributes& a, const std::shared_ptr<kq::engine::DataRes>& res) override;
    // The list's update, then the score counter's step.
    void update(int64_t dt) override;
    // The HUD's own events (1001 to 1009); always false, so the parent sees them too.
    bool process(const std::shared_ptr<kq::event::KQEvent>& e) override;
    using VOList::process;

    // A click on a paying client: the bar grows by one step of the current chain; a full bar
    // completes the chain. Answers the tips amount of the completed chain, else 0.
    virtual int32_t advanceProgress();
    // A wrong or refused assignment: the bar empties and the chain restarts at 1.
    virtual void dropProgress();
    // The shown score plus what is still to be counted.
    virtual int32_t getEndScore();
    // The shown score.
    virtual int32_t getScore();
    // Books k points (ignored unless k > 0); the counter runs them up over the increment time.
    virtual void incScore(int32_t k);
    // Adds k points to the shown score at once and passes the thresholds.
    virtual void incScore1(int32_t k);
    // The grade of the shown score (Award).
    virtual int32_t isLevelDone();
    // The counter has nothing left to count.
    virtual bool isScoreIncremented();
    virtual bool isSwapHidden();
    // k pending swaps: the swap button slides in (k > 0) or out (k <= 0).
    virtual void setSwapLevel(int32_t k);

    int32_t getGoal();
    void setGoal(int32_t v);
    int32_t getTips();
    void setTips(int32_t v);
    float getProgress();
    void setProgress(float p);
    void launchFlyingTips();
    void launchHudSign();
    void launchChainEffect(const std::shared_ptr<kq::vo::VObject>& object);
    void launchEffect();

    // The level's figures, as read at init.
    int32_t getGoalScore() const { return goal; }
    int32_t getExpertScore() const { return expert; }
    int32_t getMasterScore() const { return master; }
    int32_t getLevelTime() const { return levelTime; }
    int32_t getChain() const { return n; }
    int32_t getChainLength() const { return N; }
    int32_t getSwapLevel() const { return swapLevel; }
    int32_t getScoreIncrement() const { return scoreIncrement; }
    int32_t getScoreIncrementDt() const { return scoreIncrementDt; }
    // Completed chains whose tips are still on their way to the score.
    int32_t getChainsInFlight() const { return static_cast<int32_t>(chainCredits.size()); }
    // The master threshold was passed and its effects shown (they show once).
    bool isMasterReached() const { return masterReached; }
    const std::shared_ptr<Spring2>& getSwapSpring() const { return swapSpring; }
    const std::shared_ptr<Spring2>& getHudSignSpring() const { return hudSignSpring; }
    // Where on the screen the HUD's shown panels stand (the goal, the score, the chain's bar
    // and its tips with their label below, the clock, the pause and swap buttons): what the
    // guests' balloons keep clear of. None while the HUD is hidden.
    std::vector<kq::geom::Rectangle> panels();

private:
    // The screen's audio player plays `param`'s sound (nothing without a screen or player).
    void playSound(const std::string& param);
    // A new object from the reference definition `ref`, or null (logged).
    std::shared_ptr<kq::vo::VObject> createFromRef(const std::string& ref);
    void setTargetLabel(int32_t target, const std::string& textId);
    void showBlinker(const std::string& name, std::shared_ptr<kq::core::TimerAnimator>& anm);
    void hideBlinker(const std::string& name, std::shared_ptr<kq::core::TimerAnimator>& anm);
    // (int)ceil(a1 / 100 x shown target), the first chain's tips amount.
    int32_t firstTips();
    void animateProgress(float from, float to);
    void setSwapSpring(int32_t x);
    std::shared_ptr<kq::event::KQEvent> event(int32_t id);
    std::shared_ptr<kq::event::KQEvent> event(int32_t id, const std::shared_ptr<kq::core::Object>& source);
    std::shared_ptr<kq::vo::VObject> find(const std::string& name);
    void onTimeOver();
    void onProgressDone();
    void onAddTips();
    void onHudSign();
    void onTutorClock();

    std::shared_ptr<Spring2> hudSignSpring;
    std::shared_ptr<Spring2> swapSpring;
    double voTips_x = 0.0;
    double voTips_y = 0.0;
    std::shared_ptr<kq::core::TimerAnimator> anm_complete;
    std::shared_ptr<kq::core::TimerAnimator> anm_silver;
    std::shared_ptr<kq::core::TimerAnimator> anm_gold;
    std::shared_ptr<kq::engine::DataRes> res;
    std::shared_ptr<kq::vo::VOInt> voScore;
    std::shared_ptr<kq::vo::VOInt> voTips;
    std::shared_ptr<kq::vo::VSlider> voProgress;
    std::shared_ptr<kq::vo::VOInt> voGoal;
    std::shared_ptr<kq::vo::VOLocaleString> voGoalLabel;
    std::shared_ptr<kq::vo::VOParticles> voTrailFx;
    std::shared_ptr<kq::vo::VObject> voChainGained;
    std::shared_ptr<kq::vo::VObject> voChainFailed;
    std::shared_ptr<kq::vo::VObject> voSwap;
    std::shared_ptr<kq::vo::VOAnimation> voSwapAnimation;
    std::shared_ptr<kq::core::TimerAnimator> swapAnimator;
    std::shared_ptr<kq::core::TimerAnimator> progressAnimator;
    int32_t goal = 0;
    int32_t expert = 0;
    int32_t master = 0;
    int32_t traildt = 1000;
    int32_t levelTime = 0;
    int32_t swapLevel = -1;
    float a1 = 0.0f;
    float d = 0.0f;
    float b1 = 0.0f;
    float q = 0.0f;
    float overtips = 1.0f;
    int32_t N = 1;
    int32_t n = 1;
    int32_t scoreIncrement = 0;
    int32_t scoreIncrementDt = 0;
    // The least points a second the counter counts a sum too large for its pace (0 for any
    // other sum; set by the last booking).
    int64_t scoreIncrementRate = 0;
    int32_t scoreIncrementTime = 1000;
    bool swapHidden = false;
    bool masterReached = false;
    // The shown score when the level has no "score.value" element.
    int32_t score = 0;
    // The tips amounts of completed chains not yet booked, oldest first: each chain's landing
    // books the amount its completion answered (and the scene counted), whatever the badge
    // shows by then.
    std::deque<int32_t> chainCredits;
    // Definitions found missing (each reported once).
    std::set<std::string> missingRefs;
};

using HudPtr = std::shared_ptr<Hud>;

}  // namespace game::vn::vo
