/*
 * Runs a particle emitter through updates of known length in milliseconds and checks the result in
 * particle ages, spawn counts, run time, log lines and recorded draw calls. Emitters are built
 * through the element factory from attribute lists, so parsing, the initial spawn and any
 * pre-simulation have already happened when a test gets its object. An age is a rate: 0 at birth,
 * 1 at the end of the life, and a particle dies once it goes above 1. Item definitions and images
 * live in memory and are set up anew for each test. Many expected values rest on the order inside
 * one update: new particles first, then ageing and movement.
 */
#include "engine/vo/VOParticles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Animated.h"
#include "engine/engine/DataManager.h"
#include "engine/engine/DataRes.h"
#include "engine/util/Numbers.h"
#include "engine/util/StringUtil.h"
#include "engine/vo/VOList.h"
#include "engine/xml/Attributes.h"
#include "engine/xml/VOFactory.h"
#include "headless/FakeImage.h"
#include "headless/LogCapture.h"
#include "headless/MemoryDataManager.h"
#include "headless/RecordingRender.h"
#include "support/TestNodes.h"

namespace kq::vo {
namespace {

using test::FakeImage;
using test::LogCapture;
using test::RecordingRender;
using Strings = std::vector<std::string>;

// A particle item that is a visual object and animated: records the rates it is given.
class AnimatedDot : public test::TestBox, public core::Animated {
public:
    void init(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>& res) override {
        TestBox::init(a, res);
        name = "dot";
    }
    // Keeps the rates in call order, so a test can read from the list which particle was animated
    // first.
    void animate(float rate) override { rates.push_back(rate); }
    void finish() override {}
    std::vector<float> rates;
};

// A controller that records its calls; optionally handles every particle itself.
class RecordingController : public VOParticles::Controller {
public:
    void onStart() override { calls.push_back("start"); }
    void onStop() override { calls.push_back("stop"); }
    // The return value tells the emitter whether the particle has been dealt with. When it is
    // true, the emitter leaves the position written here alone.
    bool update(VOParticles::Item& item) override {
        ++itemCalls;
        if (handle) {
            item.x = 500.0f;
            item.y = 600.0f;
        }
        return handle;
    }
    // Receives the emission progress, while the overload above receives single particles. Both are
    // kept apart so that their call counts can be compared.
    bool update(VOParticles&, float progress) override {
        progresses.push_back(progress);
        return true;
    }
    Strings calls;
    int itemCalls = 0;
    std::vector<float> progresses;
    bool handle = false;
};

// Holds the in-memory files, the item definitions and the log capture that the emitters of one
// test share.
class VOParticlesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The manager has to exist before the images are added, and the images before an emitter
        // is made, because a missing image makes the creation fail.
        files_ = test::MemoryDataManager::install();
        files_->addImage("dot.png", FakeImage::create(8, 6, "dot"));
        // Cut into four columns, this gives frames of 10 by 10 pixels.
        files_->addImage("sheet.png", FakeImage::create(40, 10, "sheet"));
        res_ = std::make_shared<engine::DataRes>();
        // Defined in capitals, while the emitters ask for "dot" in small letters; the lookup has
        // to find it all the same.
        define("DOT", {{"class", "image"}, {"src", "dot.png"}});
        xml::VOFactory::add<AnimatedDot>("test.particle.dot");
    }
    // The data manager is global state, so it is reset here to keep one test's files out of the
    // next.
    void TearDown() override { engine::DataManager::Reset(); }

    void define(const std::string& name, const std::vector<std::pair<std::string, std::string>>& values) {
        auto record = std::make_shared<xml::Attributes>();
        for (const auto& [k, v] : values) record->set(k, v);
        res_->setRefData(name, record);
    }

    // An emitter made from an element with the item "dot" and the given attributes.
    std::shared_ptr<VOParticles> make(const std::vector<std::pair<std::string, std::string>>& values) {
        xml::Attributes a;
        a.set("item", "dot");
        // Set after the default item, so a test that passes its own "item" replaces "dot".
        for (const auto& [k, v] : values) a.set(k, v);
        auto p = std::dynamic_pointer_cast<VOParticles>(xml::VOFactory::Create("particles", a, res_));
        // The seed is set after creation, so particles from the initial spawn were made before it
        // took effect. A failed creation gives null, which the caller gets back unchanged.
        if (p) p->random().setSeed(42);
        return p;
    }

    // The ages of the live particles, oldest first, which is the order of getLive().
    static std::vector<float> rates(const VOParticles& p) {
        std::vector<float> out;
        for (int32_t j = 0; j < p.getCount(); ++j) out.push_back(p.getLive(j)->rate);
        return out;
    }

    std::shared_ptr<test::MemoryDataManager> files_;
    std::shared_ptr<engine::DataRes> res_;
    LogCapture log_;
};

TEST_F(VOParticlesTest, TimingNoteAndSpawnPasses) {
    // Drops what was logged during setup, so the lines read below come from making the emitter.
    log_.clear();
    auto p = make({{"capacity", "20"}, {"ttl", "1000"}, {"emmitter.spread", "2"}, {"initial.spawn", "0"}});
    ASSERT_NE(p, nullptr);
    const Strings notes = log_.lines('N');
    EXPECT_NE(std::find(notes.begin(), notes.end(), "[N] : VOParticles : fttl=1.0 dttl=1.0 sdt=0.1"), notes.end());
    EXPECT_EQ(notes.back(), "[N] : VOParticles : started : false --> true");
    // The interval is life times spread divided by capacity: 1.0 s * 2 / 20 = 0.1 s. At that pace
    // a full ring is renewed once per life.
    EXPECT_FLOAT_EQ(p->getSpawnInterval(), 0.1f);

    p->update(250);  // two passes of two; 0.05 s kept for the next update
    EXPECT_EQ(p->getCount(), 4);
    EXPECT_EQ(p->getSpawned(), 4);
    EXPECT_NEAR(p->getSpawnTime(), 0.05f, 1e-6f);
    // Particles made during an update are aged by the whole of it, whichever pass made them: 250
    // ms of a 1000 ms life is 0.25.
    EXPECT_EQ(rates(*p), (std::vector<float>{0.25f, 0.25f, 0.25f, 0.25f}));
    // The 0.05 s kept from before and these 50 ms complete one more interval, which adds two
    // particles.
    p->update(50);
    EXPECT_EQ(p->getCount(), 6);
}

TEST_F(VOParticlesTest, AFullRingReusesOnlyDeadSlots) {
    auto p = make({{"capacity", "2"}, {"ttl", "1000"}, {"initial.spawn", "2"}});  // sdt 0.5 s
    ASSERT_EQ(p->getCount(), 2);
    p->update(500);  // a pass, but the oldest is alive
    EXPECT_EQ(p->getSpawned(), 2);
    EXPECT_EQ(rates(*p), (std::vector<float>{0.5f, 0.5f}));
    p->update(500);  // the oldest reaches exactly 1.0: still alive
    EXPECT_EQ(p->getSpawned(), 2);
    EXPECT_EQ(rates(*p), (std::vector<float>{1.0f, 1.0f}));
    // A pass finds the oldest at 1.0 (not above): nothing. Then the oldest dies, and the one
    // after it is neither aged nor moved in this update.
    p->update(500);
    EXPECT_EQ(p->getSpawned(), 2);
    EXPECT_EQ(rates(*p), (std::vector<float>{1.0f}));
    // The survivor was left at 1.0, so this update takes it to 1.5 and ends it. The new particle
    // comes right after it in the ring and is skipped in turn, which is why its age below is still
    // 0.0.
    p->update(500);  // a free slot: a new particle; the survivor dies
    EXPECT_EQ(p->getSpawned(), 3);
    EXPECT_EQ(rates(*p), (std::vector<float>{0.0f}));
    // Emission is still on, so the emitter counts as running however few particles are alive.
    EXPECT_FALSE(p->finished());
}

TEST_F(VOParticlesTest, RateOneIsDrawnAndDiesAtTheNextUpdate) {
    // With "start" false nothing more is emitted, but the initial particle still ages. No "ttl" is
    // given, and two updates of 500 ms reach 1.0, so the default life is 1000 ms.
    auto p = make({{"capacity", "1"}, {"initial.spawn", "1"}, {"start", "false"}});
    p->update(500);
    p->update(500);
    ASSERT_EQ(p->getCount(), 1);
    EXPECT_FLOAT_EQ(p->getLive(0)->rate, 1.0f);
    RecordingRender render;
    p->draw(render, 0, 0);
    // The 8 by 6 image is centred on the particle, hence the offset of half its size.
    EXPECT_EQ(render.lines("drawImage"), (Strings{"drawImage dot -4 -3"}));
    // The default fade runs from 1 down to 0, so the opacity at rate 1.0 is 0. The particle is
    // drawn even so.
    EXPECT_EQ(render.lines("setAlpha"), (Strings{"setAlpha 0.0"}));
    p->update(1);
    EXPECT_EQ(p->getCount(), 0);
    EXPECT_TRUE(p->finished());  // emission off and nothing alive
}

// The six numbers of a recorded "setTransform" line.
std::vector<double> matrixOf(const std::string& line) {
    std::vector<double> m;
    const auto pieces = util::StringUtil::split(line, " ");
    // Starts at 1 because piece 0 is the word "setTransform" itself.
    for (std::size_t i = 1; i < pieces.size(); ++i) m.push_back(util::Numbers::parseDouble(pieces[i]));
    return m;
}

TEST_F(VOParticlesTest, OpacityScaleAndRotationFollowTheAge) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> attributes;
        std::string alpha;
        // m00, m10, m01, m11 at rate 0.25; the translation is the particle (3, 4).
        std::vector<double> linear;
    };
    // A rotation from 0 to 2 radians has reached 0.5 radians at rate 0.25.
    const double c = std::cos(0.5);
    const double s = std::sin(0.5);
    // Two keys are a start and an end value, mixed by the rate. Scale "1 5" gives 1 + 4 * 0.25 = 2
    // and "3 -1" gives 3 - 4 * 0.25 = 2, so both axes meet at 2. Fade "0 1 5" gives 0.25, the same
    // as "0 1" would, so the third number has no effect here.
    const Case cases[] = {
        {{}, "setAlpha 0.75", {1, 0, 0, 1}},
        {{{"item.fade", "0 1 5"}}, "setAlpha 0.25", {1, 0, 0, 1}},
        {{{"item.scale", "1 5"}, {"item.scale.y", "3 -1"}}, "setAlpha 0.75", {2, 0, 0, 2}},
        {{{"item.rotate", "0 2"}}, "setAlpha 0.75", {c, s, -s, c}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.alpha + " " + (k.attributes.empty() ? "" : k.attributes[0].first));
        auto attributes = k.attributes;
        // One initial particle and no emission mean exactly one transform to check. Without a
        // velocity the particle stays at the emitter's position.
        attributes.insert(attributes.end(), {{"initial.spawn", "1"}, {"start", "false"}, {"emmitter.x", "3"},
                                             {"emmitter.y", "4"}});
        auto p = make(attributes);
        ASSERT_NE(p, nullptr);
        p->update(250);
        RecordingRender render;
        p->draw(render, 0, 0);
        EXPECT_EQ(render.lines("setAlpha"), (Strings{k.alpha}));
        const Strings transforms = render.lines("setTransform");
        ASSERT_EQ(transforms.size(), 1u);
        const auto m = matrixOf(transforms[0]);
        ASSERT_EQ(m.size(), 6u);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(m[i], k.linear[i], 1e-6) << i;
        EXPECT_EQ(m[4], 3.0);
        EXPECT_EQ(m[5], 4.0);
        EXPECT_EQ(render.lines("drawImage"), (Strings{"drawImage dot -4 -3"}));
        // The second save also covers the opacity. The depth of 0 checked below shows that both
        // have been restored.
        EXPECT_EQ(render.lines("save"), (Strings{"save TRANSFORM", "save ALPHA|TRANSFORM"}));
        EXPECT_EQ(render.faults(), 0);
        EXPECT_EQ(render.depth(), 0u);
    }
}

TEST_F(VOParticlesTest, ShortKeyTablesAreIgnored) {
    log_.clear();
    auto p = make({{"item.fade", "0.5"}, {"initial.spawn", "1"}, {"start", "false"}});
    ASSERT_NE(p, nullptr);
    // A key table needs at least two numbers. One with a single number costs a warning, but the
    // emitter is still made.
    EXPECT_EQ(log_.lines('W').size(), 1u);
    p->update(500);
    RecordingRender render;
    p->draw(render, 0, 0);
    EXPECT_EQ(render.lines("setAlpha"), (Strings{"setAlpha 0.5"}));  // the default fade
}

TEST_F(VOParticlesTest, StartVelocitiesTurnWithinTheCone) {
    auto straight = make({{"capacity", "50"}, {"initial.spawn", "50"}, {"v.x", "30"}, {"v.y", "40"}});
    for (int32_t j = 0; j < straight->getCount(); ++j) {
        // Without "v.angle" the components arrive unchanged, so they can be compared exactly
        // rather than within a tolerance.
        EXPECT_EQ(straight->getLive(j)->v.x, 30.0f);
        EXPECT_EQ(straight->getLive(j)->v.y, 40.0f);
    }
    auto cone = make({{"capacity", "50"}, {"v.x", "30"}, {"v.y", "40"}, {"v.angle", "1.5708"}});
    // Spawned after make() has set the seed, so these directions are the same on every run.
    cone->spawn(50);
    const double base = std::atan2(40.0, 30.0);
    int left = 0;
    int right = 0;
    for (int32_t j = 0; j < cone->getCount(); ++j) {
        const auto& v = cone->getLive(j)->v;
        // Turning must keep the speed: the length of (30, 40) is 50.
        EXPECT_NEAR(std::hypot(v.x, v.y), 50.0, 1e-3);
        // The base angle is about 0.93 radians and the turn at most about 0.79, so the result
        // stays well inside plus or minus pi and a plain difference is enough.
        const double turn = std::atan2(v.y, v.x) - base;
        // "v.angle" is the full width of the cone: 1.5708 radians leave 0.7854 to either side.
        EXPECT_LE(std::abs(turn), 0.7854 + 1e-4);
        (turn < 0 ? left : right) += 1;
    }
    EXPECT_GT(left, 0);
    EXPECT_GT(right, 0);
}

TEST_F(VOParticlesTest, ParticlesMoveWithVelocityFrictionAndAcceleration) {
    auto p = make({{"capacity", "1"}, {"initial.spawn", "1"}, {"start", "false"}, {"v.x", "100"},
                   {"friction", "0.5"}, {"a.y", "20"}, {"ttl", "10000"}, {"emmitter.x", "10"}});
    // The position moves by the old velocity before friction and acceleration change it. In one
    // second x goes from 10 to 110 and only then does v.x drop to 50; y stays 0 although v.y ends
    // at 20. The long life keeps the particle alive at rate 0.1.
    p->update(1000);
    const auto* item = p->getLive(0);
    EXPECT_FLOAT_EQ(item->x, 110.0f);
    EXPECT_FLOAT_EQ(item->y, 0.0f);
    EXPECT_FLOAT_EQ(item->v.x, 50.0f);
    EXPECT_FLOAT_EQ(item->v.y, 20.0f);
    // Bounds: the particle's whole pixels and the origin, moved by the emitter, plus the item.
    EXPECT_EQ(p->getBounds().toString(), geom::Rectangle(10, 0, 110 + 8, 6).toString());
}

TEST_F(VOParticlesTest, EmissionStopsByTimeOrCount) {
    auto timed = make({{"capacity", "10"}, {"time", "2000"}, {"emmitter.spread", "1"}});
    int updates = 0;
    // The limit of 100 keeps the test from hanging if the emission does not end.
    while (timed->isStarted() && updates < 100) {
        timed->update(100);
        ++updates;
    }
    EXPECT_EQ(updates, 21);  // the first update after which more than 2000 ms have run
    EXPECT_EQ(timed->getRunTime(), 2100);
    EXPECT_GT(timed->getCount(), 0);
    // Emission has ended, but particles are still alive; an emitter is finished when both are
    // over.
    EXPECT_FALSE(timed->finished());
    // Eleven updates make 1100 ms, longer than one whole life.
    for (int i = 0; i < 11; ++i) timed->update(100);  // the live particles end their lives
    EXPECT_EQ(timed->getCount(), 0);
    EXPECT_TRUE(timed->finished());

    auto counted = make({{"capacity", "100"}, {"count", "10"}});
    EXPECT_EQ(counted->getSpawned(), 1);  // the initial spawn defaults to the spread
    updates = 0;
    while (counted->isStarted() && updates < 100) {
        counted->update(100);
        ++updates;
    }
    // The particle from the initial spawn plus ten made later by the passes.
    EXPECT_EQ(counted->getSpawned(), 11);
}

TEST_F(VOParticlesTest, BackorderDrawsTheNewestFirst) {
    for (const bool back : {false, true}) {
        // One particle a second (4 s / 4 slots: exact in floats).
        auto p = make({{"capacity", "4"}, {"v.x", "1000"}, {"backorder", back ? "true" : "false"},
                       {"initial.spawn", "0"}, {"ttl", "4000"}});
        // Each update adds one particle and moves it at once. At 1000 pixels a second the three
        // stand at 3000, 2000 and 1000, so the position tells the age.
        p->update(1000);
        p->update(1000);
        p->update(1000);
        ASSERT_EQ(p->getCount(), 3);
        RecordingRender render;
        p->draw(render, 0, 0);
        Strings xs;
        // Cuts out the last two numbers, x and y. The line ends in " 0.0", so a backward search
        // from five characters before the end skips the space in front of y and finds the one in
        // front of x.
        for (const auto& line : render.lines("setTransform")) xs.push_back(line.substr(line.rfind(' ', line.size() - 5)));
        const Strings oldestFirst{" 3000.0 0.0", " 2000.0 0.0", " 1000.0 0.0"};
        EXPECT_EQ(xs, back ? Strings(oldestFirst.rbegin(), oldestFirst.rend()) : oldestFirst);
    }
}

TEST_F(VOParticlesTest, PreSimulationAgesTheInitialParticles) {
    auto p = make({{"initial.spawn", "5"}, {"initial.time", "500"}, {"ttl", "1000"}, {"capacity", "10"},
                   {"start", "false"}});
    // The pre-simulation ran while the emitter was being made: 500 ms of a 1000 ms life. It also
    // counts as run time, as checked below.
    EXPECT_EQ(rates(*p), (std::vector<float>(5, 0.5f)));
    EXPECT_EQ(p->getSpawned(), 5);
    EXPECT_EQ(p->getRunTime(), 500);
    p->start();
    // Ten slots for a life of one second give an interval of 0.1 s, so this update holds a pass,
    // and five slots are still free.
    p->update(100);
    EXPECT_GT(p->getSpawned(), 5);
}

TEST_F(VOParticlesTest, AnEmitterBetweenSpawnsIsNotFinished) {
    // One particle per second: most frames end with nothing alive.
    auto p = make({{"capacity", "1"}, {"ttl", "1000"}, {"initial.spawn", "0"}});
    // The interval is one second here, so 900 ms pass without a particle.
    for (int i = 0; i < 9; ++i) p->update(100);
    EXPECT_EQ(p->getCount(), 0);
    EXPECT_FALSE(p->finished());
    p->update(100);
    EXPECT_EQ(p->getCount(), 1);

    p->stop();
    // The particle has to go above rate 1.0 to die, and with emission off its death finishes the
    // emitter.
    for (int i = 0; i < 11; ++i) p->update(100);
    EXPECT_TRUE(p->finished());
    const int32_t run = p->getRunTime();
    p->update(100);  // finished: nothing runs
    EXPECT_EQ(p->getRunTime(), run);

    p->start();  // emission on again
    EXPECT_FALSE(p->finished());
    p->update(1000);
    EXPECT_EQ(p->getCount(), 1);

    // Called while a particle is alive: finish() ends the emitter at once, without waiting for the
    // particle's life to run out.
    p->finish();
    EXPECT_TRUE(p->finished());
    EXPECT_FALSE(p->isStarted());
    p->restart();
    EXPECT_FALSE(p->finished());
    // Unlike start(), restart() also sets the run time back to zero.
    EXPECT_EQ(p->getRunTime(), 0);
}

TEST_F(VOParticlesTest, StartedWithNothingBeforeStartDoesNotFreeze) {
    // Pre-simulation with nothing alive leaves the emitter idle; switching on revives it.
    auto p = make({{"capacity", "4"}, {"initial.spawn", "0"}, {"initial.time", "200"}});
    EXPECT_TRUE(p->isStarted());
    EXPECT_FALSE(p->finished());
    // The interval is 0.25 s, so 300 ms are enough for a pass if the emitter is really running.
    p->update(300);
    EXPECT_GT(p->getCount(), 0);

    // An idle pre-simulation ends as soon as nothing can change any more.
    auto idle = make({{"initial.spawn", "0"}, {"initial.time", "9000000000000000000"}, {"start", "false"}});
    ASSERT_NE(idle, nullptr);
    EXPECT_TRUE(idle->finished());
    // Of the enormous time asked for, 100 ms were run before the simulation gave up.
    EXPECT_EQ(idle->getRunTime(), 100);
}

TEST_F(VOParticlesTest, NonPositiveSpreadOrLifeEmitsNothingAndEnds) {
    // The initial spawn defaults to the spread, so this emitter also begins empty. By the formula
    // for the interval a spread of 0 makes that 0 as well, and update() still has to return.
    auto none = make({{"emmitter.spread", "0"}, {"capacity", "5"}});
    EXPECT_EQ(none->getSpawned(), 0);
    none->update(1000);
    none->update(1000);
    EXPECT_EQ(none->getSpawned(), 0);
    // Spawning nothing is not the same as being finished: emission was never switched off.
    EXPECT_FALSE(none->finished());

    auto negative = make({{"emmitter.spread", "-3"}, {"capacity", "5"}});
    negative->update(1000);
    EXPECT_EQ(negative->getSpawned(), 0);

    log_.clear();
    auto lifeless = make({{"ttl", "0"}, {"capacity", "5"}, {"initial.spawn", "3"}});
    ASSERT_NE(lifeless, nullptr);
    // A life of zero is reported as an error, yet the emitter is made and gets its initial
    // particles.
    EXPECT_FALSE(log_.lines('E').empty());
    EXPECT_EQ(lifeless->getCount(), 3);
    lifeless->update(16);  // the oldest dies and the next is skipped, as at any death
    // Takes away the particle that the first update skipped.
    lifeless->update(16);
    EXPECT_EQ(lifeless->getCount(), 0);
    EXPECT_EQ(lifeless->getSpawned(), 3);

    auto backwards = make({{"ttl", "-500"}, {"capacity", "5"}, {"initial.spawn", "2"}});
    // Emission must be off here, or the emitter could not become finished after its particles die.
    backwards->stop();
    backwards->update(16);
    backwards->update(16);
    EXPECT_EQ(backwards->getCount(), 0);
    EXPECT_TRUE(backwards->finished());
}

TEST_F(VOParticlesTest, CapacityZeroSpawnsAndDrawsNothing) {
    auto p = make({{"capacity", "0"}, {"initial.spawn", "3"}});
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getCapacity(), 0);
    // Neither the initial spawn nor a direct call finds a slot, so both requests come to nothing.
    p->spawn(5);
    p->update(1000);
    EXPECT_EQ(p->getCount(), 0);
    RecordingRender render;
    p->draw(render, 0, 0);
    EXPECT_TRUE(render.lines("drawImage").empty());
}

TEST_F(VOParticlesTest, CapacityChangesKeepTheLiveParticlesInOrder) {
    auto p = make({{"capacity", "4"}, {"initial.spawn", "0"}, {"start", "false"}});
    // Spawning before each update gives every particle its own age: 0.4, 0.3, 0.2 and 0.1 after
    // the loop, oldest first.
    for (int i = 0; i < 4; ++i) {
        p->spawn(1);
        p->update(100);
    }
    // Let the ring wrap: the oldest dies, one more is added at the front slots.
    p->update(700);
    p->spawn(1);
    ASSERT_EQ(p->getCount(), 4);
    // The first particle reached 1.1 and died, and the one after it was skipped, so the ages are
    // now about 0.3, 0.9, 0.8 and 0.0. These uneven values would show any change of order when the
    // ring is copied.
    const std::vector<float> before = rates(*p);
    p->setCapacity(6);
    EXPECT_EQ(rates(*p), before);
    p->spawn(2);
    EXPECT_EQ(p->getCount(), 6);
    p->setCapacity(2);
    EXPECT_EQ(rates(*p), (std::vector<float>{0.0f, 0.0f}));  // the newest two
    // One more update after shrinking checks that the smaller ring still finds both particles.
    p->update(100);
    EXPECT_EQ(p->getCount(), 2);
}

TEST_F(VOParticlesTest, ControllerHooks) {
    auto controller = std::make_shared<RecordingController>();
    // Emission starts off, so the controller can be attached before the first start and sees its
    // hook.
    auto p = make({{"capacity", "10"}, {"time", "1000"}, {"start", "false"}, {"initial.spawn", "0"}});
    p->setController(controller);
    p->start();
    p->start();  // no change: no hook
    p->update(100);
    EXPECT_EQ(controller->progresses, (std::vector<float>{0.0f}));
    p->update(400);
    // The progress is the run time before the update divided by the emission length: 0 / 1000,
    // then 100 / 1000. The 400 ms of the second update are not yet counted.
    EXPECT_EQ(controller->progresses, (std::vector<float>{0.0f, 0.1f}));
    // One call per (re)used slot, one per live particle and update.
    EXPECT_GT(controller->itemCalls, p->getSpawned());
    // Only 500 of the 1000 ms have run, so the "stop" recorded below comes from this call and not
    // from the time limit.
    p->stop();
    p->update(100);
    EXPECT_EQ(controller->progresses.size(), 2u);  // only while emitting
    EXPECT_EQ(controller->calls, (Strings{"start", "stop"}));

    // A controller that handles its particles: the emitter neither places nor moves them.
    auto handler = std::make_shared<RecordingController>();
    handler->handle = true;
    auto q = make({{"capacity", "2"}, {"v.x", "100"}, {"initial.spawn", "0"}, {"start", "false"}});
    q->setController(handler);
    q->spawn(1);
    q->update(500);
    // Half a second at a velocity of 100 would have added 50 pixels if the emitter had moved the
    // particle as well.
    EXPECT_FLOAT_EQ(q->getLive(0)->x, 500.0f);
    EXPECT_EQ(q->getSpawned(), 1);

    auto unlimited = make({{"start", "false"}});
    auto watcher = std::make_shared<RecordingController>();
    unlimited->setController(watcher);
    unlimited->start();
    unlimited->update(100);
    unlimited->update(100);
    ASSERT_EQ(watcher->progresses.size(), 2u);
    // The second update gets minus the 100 ms already run, so a controller can tell from the sign
    // that the emission has no end.
    EXPECT_FLOAT_EQ(watcher->progresses[1], -100.0f);  // negative without an emission length
}

TEST_F(VOParticlesTest, ItemKinds) {
    define("SHEET", {{"class", "FramedImage"}, {"src", "sheet.png"}, {"cols", "4"}});
    define("ANIM", {{"class", "test.particle.dot"}, {"w", "0"}, {"aw", "12"}, {"ah", "10"}});
    define("NOSRC", {{"class", "framedimage"}});
    // Has no class. The error expected below speaks of an image, which is what an item without a
    // class is taken for.
    define("LOST", {{"src", "missing.png"}});
    define("ODD", {{"class", "no.such.kind"}});

    auto sheet = make({{"item", "sheet"}, {"initial.spawn", "1"}, {"start", "false"}});
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->getItemWidth(), 10);
    EXPECT_EQ(sheet->getItemHeight(), 10);
    // Frames follow the age: 0.6 * 4 columns = 2.4, cut to frame 2, which covers the pixels from
    // 20 to 30 of the sheet.
    sheet->update(600);  // rate 0.6: frame 2
    RecordingRender render;
    sheet->draw(render, 0, 0);
    EXPECT_EQ(render.lines("drawImage"), (Strings{"drawImage sheet -5 -5 5 5 20 0 30 10"}));

    auto anim = make({{"item", "anim"}, {"capacity", "2"}, {"initial.spawn", "2"}, {"start", "false"}});
    ASSERT_NE(anim, nullptr);
    // "w" is 0, so the size comes from "aw" and "ah".
    EXPECT_EQ(anim->getItemWidth(), 12);
    EXPECT_EQ(anim->getItemHeight(), 10);
    anim->update(250);
    RecordingRender animRender;
    anim->draw(animRender, 0, 0);
    EXPECT_EQ(animRender.lines("fillRect").size(), 2u);

    log_.clear();
    // A bad definition does not throw out of the factory: it logs one error and returns null. The
    // order of these calls has to match the list of messages below.
    EXPECT_EQ(make({{"item", "nosrc"}}), nullptr);
    EXPECT_EQ(make({{"item", "lost"}}), nullptr);
    EXPECT_EQ(make({{"item", "odd"}}), nullptr);
    EXPECT_EQ(make({{"item", "undefined"}}), nullptr);
    // Goes to the factory directly because make() puts in an item by default.
    xml::Attributes noItem;
    EXPECT_EQ(xml::VOFactory::Create("particles", noItem, res_), nullptr);
    const std::string failed = "[E] : VOFactory : Exception : failed to create element particles: ";
    EXPECT_EQ(log_.lines('E'), (std::vector<std::string>{
                                   failed + "particle item sheet without \"src\"",
                                   failed + "particle item image not found: missing.png",
                                   failed + "particle item class not registered: no.such.kind",
                                   failed + "no reference definition for particle item undefined",
                                   failed + "particles without \"item\"",
                               }));
}

TEST_F(VOParticlesTest, AnimatedItemsAreAnimatedPerParticle) {
    define("ANIM", {{"class", "test.particle.dot"}});
    auto p = make({{"item", "anim"}, {"capacity", "2"}, {"initial.spawn", "1"}, {"start", "false"}});
    p->update(250);
    // Spawned after the update, so the two particles have different ages and the recorded rates
    // show their order.
    p->spawn(1);
    RecordingRender render;
    p->draw(render, 0, 0);
    // The item object is shared; each particle animates it with its own rate before it is
    // drawn, oldest first.
    const auto dot = std::dynamic_pointer_cast<AnimatedDot>(p->getItemVO());
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->rates, (std::vector<float>{0.25f, 0.0f}));
    EXPECT_TRUE(dot->visible());
    // Drawing must not leave the shared item attached to a parent.
    EXPECT_EQ(dot->getParent(), nullptr);
}

TEST_F(VOParticlesTest, ListDropsAFinishedAutokillEmitter) {
    auto list = std::make_shared<VOList>();
    auto p = make({{"capacity", "2"}, {"initial.spawn", "1"}, {"start", "false"}, {"ttl", "100"}});
    list->add(p);
    list->update(50);
    EXPECT_EQ(list->size(), 1);
    // The particle lives 100 ms: it is at 0.5 after the first update and passes 1.0 in this one,
    // which leaves the emitter with nothing to do.
    list->update(100);
    list->update(10);
    EXPECT_EQ(list->size(), 0);
}

}  // namespace
}  // namespace kq::vo
