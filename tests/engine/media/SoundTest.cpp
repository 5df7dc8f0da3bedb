/*
 * Checks the state a sound keeps apart from actual playback: its tag bits, its listener, the
 * settings read from attributes and its text form. FakeSound stands in for a playing sound and
 * records the calls and values it receives, so init can be judged by what arrives there. Reports
 * travel from the sound to a Recorder, which stores the sound and the status of each call. The
 * sound refers to its listener weakly, so a test has to hold the Recorder for as long as it
 * expects reports.
 */
#include "engine/media/Sound.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Exception.h"
#include "engine/event/Events.h"
#include "engine/event/KQEvent.h"
#include "engine/xml/Attributes.h"
#include "headless/FakeSound.h"

namespace kq::media {
namespace {

using test::FakeSound;

class Recorder : public core::Object, public IMediaListener {
public:
    // Keeps a strong reference to the reporting sound, so a recorder prolongs the life of the
    // sounds it has heard from until its list is cleared.
    void update(const std::shared_ptr<Sound>& sound, int32_t status) override {
        sounds.push_back(sound);
        statuses.push_back(status);
    }
    std::vector<std::shared_ptr<Sound>> sounds;
    std::vector<int32_t> statuses;
};

TEST(SoundTest, TagBitsTellEffectsFromTracks) {
    struct Case {
        int32_t tag;
        bool sound, track, both;
    };
    const Case cases[] = {{0, false, false, false},
                          {Sound::TAG_SOUND, true, false, false},
                          {Sound::TAG_TRACK, false, true, false},
                          {Sound::TAG_SOUND | Sound::TAG_TRACK, true, true, true}};
    const auto sound = std::make_shared<FakeSound>("s");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        sound->setTag(c.tag);
        EXPECT_EQ(sound->getTag(), c.tag);
        EXPECT_EQ(sound->isSound(), c.sound);
        EXPECT_EQ(sound->isTrack(), c.track);
        // is asks for all the given bits together: 3 matches just the row with both tags set,
        // while 0 asks for no bit and so matches every row, even tag 0.
        EXPECT_EQ(sound->is(3), c.both);
        EXPECT_TRUE(sound->is(0));
    }
}

TEST(SoundTest, ReportsGoToALiveListenerOnly) {
    const auto sound = std::make_shared<FakeSound>("s");
    sound->report(IMediaListener::START);  // no listener: nothing happens

    auto listener = std::make_shared<Recorder>();
    sound->setListener(listener);
    sound->report(IMediaListener::START);
    sound->report(IMediaListener::STOP);
    // START arrives as 0 and STOP as 1, in the order of the calls; the report made before the
    // listener was set is not delivered later.
    EXPECT_EQ(listener->statuses, (std::vector<int32_t>{0, 1}));
    ASSERT_EQ(listener->sounds.size(), 2u);
    EXPECT_EQ(listener->sounds[0], sound);

    // The sound does not keep its listener alive.
    std::weak_ptr<Recorder> weak = listener;
    listener->sounds.clear();
    listener.reset();
    // The reset gave up the test's own reference, so expiry here means that the sound held no
    // strong one.
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(sound->getListener(), nullptr);
    sound->report(IMediaListener::STOP);
}

TEST(SoundTest, InitReadsTheDescriptionWithItsDefaults) {
    const auto sound = std::make_shared<FakeSound>("s");
    xml::Attributes none;
    sound->init(none, nullptr);
    EXPECT_EQ(sound->getEvent(), nullptr);
    // With no attributes a single call is recorded, one loop, and there is no event because
    // "event.id" is absent.
    EXPECT_EQ(sound->calls(), (std::vector<std::string>{"loop 1"}));
    EXPECT_EQ(sound->gain(), 1.0f);
    EXPECT_FALSE(sound->muted());
    EXPECT_EQ(sound->pan(), 1.0f);
    EXPECT_EQ(sound->balance(), 1.0f);
    EXPECT_EQ(sound->pitch(), 1.0f);

    xml::Attributes a;
    a.set("event.id", "77");
    a.set("loop", "-1");
    a.set("gain", "0.5");
    // The flag is given in capitals, so the reading of true must not depend on case.
    a.set("mute", "TRUE");
    a.set("pan", "-0.25");
    a.set("balance", "0.0");
    a.set("pitch", "2");
    const auto described = std::make_shared<FakeSound>("d");
    described->init(a, nullptr);
    const auto event = described->getEvent();
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->getID(), 77);
    EXPECT_EQ(event->getVoID(), -1);
    // The sound creates the event with itself as the source, so a receiver can tell which sound it
    // belongs to.
    EXPECT_EQ(event->getSource(), described);
    EXPECT_EQ(described->loops(), -1);
    EXPECT_EQ(described->gain(), 0.5f);
    EXPECT_TRUE(described->muted());
    EXPECT_EQ(described->pan(), -0.25f);
    EXPECT_EQ(described->balance(), 0.0f);
    EXPECT_EQ(described->pitch(), 2.0f);

    xml::Attributes bad;
    bad.set("loop", "often");
    // A loop count that is not a number is not replaced by the default of 1; the exception leaves
    // init.
    EXPECT_THROW(std::make_shared<FakeSound>("b")->init(bad, nullptr), core::NumberFormatException);
}

TEST(SoundTest, TextShowsKindFlagsEventAndListener) {
    const auto sound = std::make_shared<FakeSound>("s");
    // The qualified call skips the sound's own toString and yields the base identity text, from
    // which the expected strings are put together.
    const std::string id = sound->core::Object::toString();
    EXPECT_EQ(sound->toString(), id + " [ (no event) (no listener)]");

    sound->setTag(Sound::TAG_SOUND | Sound::TAG_TRACK);
    sound->pause();
    sound->resume();  // the fake clears the paused flag again
    // Goes past the fake's override straight to Sound::pause, which sets the paused flag again
    // while resumed stays set. That is how both words come to stand in the text below.
    sound->Sound::pause();
    const auto event = std::make_shared<event::KQEvent>(sound, 5);
    sound->setEvent(event);
    const auto listener = std::make_shared<Recorder>();
    sound->setListener(listener);
    // The event names the sound as its source; the sound's text does not recurse.
    const std::string text = sound->toString();
    EXPECT_EQ(text, id + " [ SOUND TRACK paused resumed event:kq::event::KQEvent[KQ id=5] on " + id +
                        " listener:" + listener->toString() + "]");
}

}  // namespace
}  // namespace kq::media
