#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Animated.h"
#include "engine/core/Image.h"
#include "engine/core/Object.h"
#include "engine/core/Timed.h"
#include "engine/core/Updatable.h"
#include "engine/geom/AffineTransform.h"
#include "engine/geom/Point2D.h"
#include "engine/geom/Rectangle.h"
#include "engine/util/Random.h"
#include "engine/vo/VObject.h"

namespace kq::image {
class FramedImage;
}

namespace kq::vo {

// A particle emitter: spawns short-lived particles at random points of the emitter
// rectangle, moves them with a start velocity (turned at random within a cone), an
// acceleration and a friction, ages them over a fixed life time, and draws one shared item
// picture (an image, a frame of a sprite sheet or a visual object) at every live particle
// with an opacity, scale and rotation that follow the particle's age.
//
// The particles live in a ring of reused slots, oldest first from `ib`; a full ring turns
// over once per life time, so the spawn interval is spread * life / capacity.
//
// finished() holds once emission is off and no particle is left (or after finish()); while
// it holds, update does nothing. Switching emission on again clears it.
class VOParticles : public VObject, public core::Updatable, public core::Timed {
public:
    // One particle: its position is the point itself.
    class Item : public geom::Point2D::Float {
    public:
        // Pixels per second.
        geom::Point2D::Float v;
        // The fraction of the life time used: 0 at birth, dead above 1.
        float rate = 0.0f;
        // Free for a controller.
        std::shared_ptr<core::Object> data;
    };

    // How game code steers an emitter's particles.
    class Controller {
    public:
        virtual ~Controller() = default;
        // Emission switched on / off.
        virtual void onStart() = 0;
        virtual void onStop() = 0;
        // Called when a slot is (re)used and for every live particle each update; true means
        // the controller handled the particle (the emitter neither places nor moves it).
        virtual bool update(Item& item) = 0;
        // Once per update while emitting; progress = time run / emission length (negative
        // for unlimited emission). The result is not used.
        virtual bool update(VOParticles& emitter, float progress) = 0;

    protected:
        Controller() = default;
        Controller(const Controller&) = default;
        Controller& operator=(const Controller&) = default;
    };

    VOParticles();
    ~VOParticles() override = default;

    bool autokill() const override { return autokill_; }
    // Stops emission and sets the finished flag.
    virtual void finish();
    bool finished() const override { return finished_; }
    // The ring length; 0 without a ring.
    virtual int32_t getCapacity() const { return static_cast<int32_t>(items.size()); }
    // The emitter's own rectangle (live, not a copy).
    virtual geom::Rectangle& getEmmiter() { return emmiter; }
    // Spawns the initial particles and runs the pre-simulation of the initial time.
    virtual void initEmmision();
    virtual bool isStarted() const { return started; }
    // Clears the finished flag and the ring and counters (the spawn accumulator stays).
    virtual void reset();
    // stop, reset, start, initEmmision.
    virtual void restart();
    virtual void setA(float ax, float ay);
    virtual void setA(const geom::Point2D::Float& p);
    void setAutokill(bool autokill) override { autokill_ = autokill; }
    // A ring of n slots (slots are kept for reuse); then updateTimes. Live particles move to
    // the front of the new ring, oldest first; when it is smaller the oldest are dropped.
    virtual void setCapacity(int32_t n);
    virtual void setController(std::shared_ptr<Controller> controller);
    virtual void setEmmiter(int32_t px, int32_t py, int32_t w, int32_t h);
    virtual void setEmmiter(const geom::Rectangle& r);
    // Full width of the cone of start velocities, radians.
    virtual void setEmmiterAngle(float angle) { vangle = angle; }
    // Fraction of the velocity removed per second, per axis.
    virtual void setFriction(float fx, float fy);
    virtual void setSpread(int32_t n);
    // Writes the note "started : old --> new" and tells the controller about a change.
    virtual void setStarted(bool b);
    // The life time in ms. A life time below 1 ms is logged as an error; particles then die
    // at their next update and no new ones are spawned.
    virtual void setTTL(int32_t ms);
    virtual void setV(float vx, float vy);
    virtual void setV(const geom::Point2D::Float& p);
    // The item picture from a reference definition record by its "class": "image",
    // "framedimage" or a visual-object element name. Fails (kq::core::Exception) when no
    // picture can be made.
    virtual void setVO(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>& res);
    // Up to n new particles while the ring has room.
    virtual void spawn(int32_t n);
    virtual void start() { setStarted(true); }
    virtual void stop() { setStarted(false); }
    // dt in ms.
    void update(int64_t dt) override;
    // The derived times; writes the note "fttl=.. dttl=.. sdt=..".
    virtual void updateTimes();

    // VObject's attributes, then the emitter's (see the .cpp); fails (kq::core::Exception)
    // without a usable "item".
    void init(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>& res) override;
    void draw(core::Render& render, int x, int y) override;

    // Read access for game code and tests.
    int32_t getCount() const { return cnt; }
    int32_t getFirst() const { return ib; }
    // The slot of ring index i (null while the slot has never been used).
    const Item* getItem(int32_t i) const;
    // The j-th live particle, oldest first.
    const Item* getLive(int32_t j) const;
    int32_t getSpawned() const { return scount; }
    int32_t getRunTime() const { return stime; }
    float getSpawnTime() const { return st; }
    float getSpawnInterval() const { return sdt; }
    int32_t getSpread() const { return spread; }
    int32_t getTTL() const { return ttl; }
    const geom::Point2D::Float& getV() const { return v; }
    const geom::Point2D::Float& getA() const { return a; }
    const geom::Point2D::Float& getFriction() const { return f; }
    int32_t getItemWidth() const { return vow; }
    // The item object when the item is a visual object, else null.
    const std::shared_ptr<VObject>& getItemVO() const { return vo; }
    int32_t getItemHeight() const { return voh; }
    // The generator of positions and velocities; tests fix its seed.
    util::Random& random() { return rnd; }

protected:
    // Slot i gets a new particle.
    virtual void resetPoint(int32_t i);

    bool finished_ = false;
    bool autokill_ = true;
    geom::Rectangle emmiter;
    std::shared_ptr<core::Image> img;
    std::shared_ptr<core::Animated> anm;
    int64_t initTime = 0;
    geom::Point2D::Float v{0.0f, 0.0f};
    float vangle = 0.0f;
    geom::Point2D::Float a{0.0f, 0.0f};
    geom::Point2D::Float f{0.0f, 0.0f};
    std::shared_ptr<image::FramedImage> fimg;
    std::shared_ptr<VObject> vo;
    int32_t vow = 0;
    int32_t voh = 0;
    std::vector<std::unique_ptr<Item>> items;
    util::Random rnd;
    geom::AffineTransform mxVO;
    geom::AffineTransform mxRender;
    int32_t ttl = 1000;
    float fttl = 1.0f;
    float dttl = 1.0f;
    float sdt = 0.0f;
    int32_t ib = 0;
    int32_t cnt = 0;
    float st = 0.0f;
    int32_t stime = 0;
    int32_t scount = 0;
    int32_t time = -1;
    int32_t count = -1;
    std::vector<float> fade;
    std::vector<float> scaleX;
    std::vector<float> scaleY;
    // The "item.rotate" table (a field named rotate would hide the node's rotate operations).
    std::vector<float> rotation;
    int32_t spread = 1;
    int32_t initSpawn = 0;
    std::shared_ptr<Controller> controller;
    bool started = false;
    bool backorder = false;

private:
    // The slot index of the j-th live particle.
    int32_t slot(int32_t j) const;
};

using VOParticlesPtr = std::shared_ptr<VOParticles>;

}  // namespace kq::vo
