/*
 * Simulates and draws a particle emitter on a ring of reusable slots, where ib marks the oldest
 * live particle and cnt the length of the run that starts there. The setters for capacity, life
 * time and spread feed updateTimes, whose results pace update: it turns elapsed time into spawns,
 * ages and moves particles, and switches emission off at its limits. draw then uses a particle's
 * rate to scale, turn and fade one shared picture at its position. A controller can take over the
 * placing and moving of single particles. init sets all of this up and decides last whether
 * emission is on.
 */
#include "engine/vo/VOParticles.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "engine/core/Exception.h"
#include "engine/core/Log.h"
#include "engine/core/Render.h"
#include "engine/engine/DataRes.h"
#include "engine/image/FramedImage.h"
#include "engine/util/Ascii.h"
#include "engine/util/Numbers.h"
#include "engine/util/StringUtil.h"
#include "engine/xml/Attributes.h"
#include "engine/xml/VOFactory.h"

namespace kq::vo {

using util::Numbers;

namespace {

// A key table of the item: at least the values at birth and at the end of life. A shorter
// table cannot be interpolated and is ignored (logged).
std::vector<float> keyTable(const VOParticles* self, const xml::Attributes& a, std::string_view name,
                            std::vector<float> current) {
    const auto text = a.getValue(name);
    if (!text) return current;
    std::vector<float> values = util::StringUtil::split2Floats(*text, " ");
    if (values.size() < 2) {
        core::Log::warning(self, std::string(name) + " needs two numbers at least: \"" + *text + "\"");
        return {};
    }
    return values;
}

// The table's value at the rate: first + (second - first) * rate, or `none` without a table.
float keyValue(const std::vector<float>& table, float rate, float none) {
    if (table.size() < 2) return none;
    // Only the first two numbers count: a table of "1 0.2" at rate 0.5 gives 0.6.
    return table[0] + (table[1] - table[0]) * rate;
}

}  // namespace

VOParticles::VOParticles() = default;

void VOParticles::finish() {
    // Emission goes off first, so the controller hears onStop before the flag is up. Particles
    // still in the ring then stand still, as update returns at once.
    setStarted(false);
    finished_ = true;
}

int32_t VOParticles::slot(int32_t j) const {
    const int32_t cap = getCapacity();
    // One subtraction is enough, as ib is below the capacity and j does not exceed it: with 4
    // slots, ib 3 and j 2, 5 becomes 1.
    int32_t k = ib + j;
    if (k >= cap) k -= cap;
    return k;
}

const VOParticles::Item* VOParticles::getItem(int32_t i) const {
    if (i < 0 || i >= getCapacity()) return nullptr;
    return items[static_cast<std::size_t>(i)].get();
}

const VOParticles::Item* VOParticles::getLive(int32_t j) const {
    if (j < 0 || j >= cnt) return nullptr;
    return items[static_cast<std::size_t>(slot(j))].get();
}

// The initial time is simulated in steps of at most 100 ms, so 250 becomes 100, 100 and 50, and
// aging and friction work in small steps as they would over frames.
void VOParticles::initEmmision() {
    spawn(initSpawn);
    // Once finished, further steps change nothing: a long initial time ends early.
    for (int64_t t = initTime; t > 0 && !finished_; t -= 100) update(std::min<int64_t>(t, 100));
}

void VOParticles::reset() {
    finished_ = false;
    ib = 0;
    cnt = 0;
    stime = 0;
    scount = 0;
}

void VOParticles::restart() {
    // Stopping first gives a running emitter's controller onStop before onStart, and starting
    // before initEmmision lets the pre-simulation emit too.
    stop();
    reset();
    start();
    initEmmision();
}

void VOParticles::setA(float ax, float ay) { a.move(ax, ay); }

void VOParticles::setA(const geom::Point2D::Float& p) { a.move(p.x, p.y); }

void VOParticles::setCapacity(int32_t n) {
    if (n < 0) {
        core::Log::error(this, "particle capacity below 0: " + std::to_string(n));
        n = 0;
    }
    if (getCapacity() == n) return;
    std::vector<std::unique_ptr<Item>> ring;
    ring.reserve(static_cast<std::size_t>(n));
    if (cnt > 0) {
        // Live particles first, in age order, so that they stay one run of the ring; the
        // newest are kept when they do not all fit.
        const int32_t keep = std::min(cnt, n);
        // With 4 live particles and room for 2, keep is 2 and j runs over 2 and 3, the two
        // youngest. slot still reads the old ib and items here, so both change only afterwards.
        for (int32_t j = cnt - keep; j < cnt; ++j) ring.push_back(std::move(items[static_cast<std::size_t>(slot(j))]));
        cnt = keep;
    }
    // Entries moved above are null now, so spare items fill what is left. If the live ones already
    // filled the ring, the loop ends at once and the dropped ones go with the old vector.
    for (auto& item : items) {
        if (static_cast<int32_t>(ring.size()) == n) break;
        if (item) ring.push_back(std::move(item));
    }
    ring.resize(static_cast<std::size_t>(n));
    items = std::move(ring);
    ib = 0;
    updateTimes();
}

void VOParticles::setController(std::shared_ptr<Controller> c) { controller = std::move(c); }

void VOParticles::setEmmiter(int32_t px, int32_t py, int32_t w, int32_t h) { emmiter.setBounds(px, py, w, h); }

void VOParticles::setEmmiter(const geom::Rectangle& r) { emmiter.setBounds(r); }

void VOParticles::setFriction(float fx, float fy) { f.move(fx, fy); }

void VOParticles::setSpread(int32_t n) {
    spread = n;
    updateTimes();
}

void VOParticles::setStarted(bool b) {
    core::Log::note(this, "started : " + util::StringUtil::toString(started) + " --> " + util::StringUtil::toString(b));
    if (controller) {
        if (!started && b) controller->onStart();
        if (started && !b) controller->onStop();
    }
    // An emitter that went idle before emission was switched on must not stay frozen.
    if (b) finished_ = false;
    started = b;
}

void VOParticles::setTTL(int32_t ms) {
    if (ms <= 0) core::Log::error(this, "particle life time must be positive: " + std::to_string(ms));
    ttl = ms;
    updateTimes();
}

void VOParticles::setV(float vx, float vy) { v.move(vx, vy); }

void VOParticles::setV(const geom::Point2D::Float& p) { v.move(p.x, p.y); }

void VOParticles::updateTimes() {
    constexpr float inf = std::numeric_limits<float>::infinity();
    fttl = static_cast<float>(ttl) * 0.001f;
    // Not positive: every particle dies at its next update, and the spawn interval below is
    // not positive either, so nothing new starts.
    dttl = fttl > 0.0f ? 1.0f / fttl : std::numeric_limits<float>::max();
    const int32_t cap = getCapacity();
    // Seconds between batches: spread 2, a life of 3 s and 60 slots give 0.1. Without slots the
    // interval is infinite, so no batch ever comes due.
    sdt = cap > 0 ? static_cast<float>(spread) * fttl / static_cast<float>(cap) : inf;
    core::Log::note(this, "fttl=" + Numbers::floatToText(fttl) + " dttl=" + Numbers::floatToText(dttl) +
                              " sdt=" + Numbers::floatToText(sdt));
}

void VOParticles::spawn(int32_t n) {
    const int32_t cap = getCapacity();
    // Fills the free slots behind the run, whether or not emission is on. With no capacity the
    // condition fails before the modulo could divide by zero.
    for (int32_t i = 0; i < n && cnt < cap; ++i) {
        resetPoint((cnt + ib) % cap);
        ++cnt;
    }
}

// Callers adjust ib and cnt themselves; this refills the slot and counts the birth. A reused item
// keeps its data from the particle before.
void VOParticles::resetPoint(int32_t i) {
    auto& slotItem = items[static_cast<std::size_t>(i)];
    if (!slotItem) slotItem = std::make_unique<Item>();
    Item& item = *slotItem;
    item.rate = 0.0f;
    if (!(controller && controller->update(item))) {
        const auto px = static_cast<float>(emmiter.width > 0 ? rnd.nextInt(emmiter.width) : 0);
        const auto py = static_cast<float>(emmiter.height > 0 ? rnd.nextInt(emmiter.height) : 0);
        item.x = px + static_cast<float>(emmiter.x);
        item.y = py + static_cast<float>(emmiter.y);
        if (vangle > 0.0f) {
            const float u = rnd.nextFloat();
            // Half of the cone lies on either side: with vangle 1, a u of 0.75 turns the start
            // velocity by 0.25 radians.
            const float angle = (u - 0.5f) * vangle;
            const float c = std::cos(angle);
            const float s = std::sin(angle);
            item.v.x = v.x * c + v.y * s;
            item.v.y = v.y * c - v.x * s;
        } else {
            item.v.x = v.x;
            item.v.y = v.y;
        }
    }
    scount = Numbers::wrapAdd(scount, 1);
}

void VOParticles::update(int64_t dt) {
    if (finished_) return;
    const float ds = static_cast<float>(dt) * 0.001f;
    st += ds;
    const float drate = ds * dttl;
    if (started && controller) {
        // stime is still the value before this step: 500 of 2000 ms is 0.25. A length of 0 reports
        // -1 rather than dividing.
        const float progress = time != 0 ? static_cast<float>(stime) / static_cast<float>(time) : -1.0f;
        controller->update(*this, progress);
    }

    const int32_t cap = getCapacity();
    if (sdt > 0.0f) {
        // Each interval that has passed owes one batch, and the remainder carries over: 0.25 s at
        // an interval of 0.1 gives two batches and leaves about 0.05.
        while (st >= sdt) {
            const float rest = st - sdt;
            if (!(rest < st)) {
                // The interval is too small to count down at this size: nothing is left.
                st = 0.0f;
                break;
            }
            st = rest;
            // The time is counted down even while nothing may spawn, so switching emission on
            // later brings no burst of overdue particles.
            if (!started || spread <= 0 || cap <= 0) continue;
            for (int32_t s = 0; s < spread; ++s) {
                if (cnt < cap) {
                    resetPoint((cnt + ib) % cap);
                    ++cnt;
                } else if (items[static_cast<std::size_t>(ib)]->rate > 1.0f) {
                    // The oldest slot has outlived its time and becomes the newest once ib moves
                    // past it; a full ring whose oldest is still alive skips the spawn.
                    resetPoint(ib);
                    ib = ib + 1 == cap ? 0 : ib + 1;
                }
            }
        }
    } else {
        // No interval to count down (a spread or life time that is not positive).
        st = 0.0f;
    }

    bounds.setBounds(0, 0, 0, 0);
    for (int32_t j = 0; j < cnt; ++j) {
        Item& item = *items[static_cast<std::size_t>(slot(j))];
        item.rate += drate;
        if (item.rate > 1.0f) {
            ib = ib + 1 == cap ? 0 : ib + 1;
            --cnt;
            continue;
        }
        if (!(controller && controller->update(item))) {
            // The position uses the velocity from before this step; friction then shrinks it and
            // acceleration is added. From velocity 100, 0.1 s with friction 0.5 and acceleration
            // 50 moves 10, then gives 95 and 100.
            item.x += item.v.x * ds;
            item.y += item.v.y * ds;
            item.v.x *= 1.0f - ds * f.x;
            item.v.y *= 1.0f - ds * f.y;
            item.v.x += a.x * ds;
            item.v.y += a.y * ds;
        }
        bounds.add(Numbers::toInt(item.x), Numbers::toInt(item.y));
    }
    bounds.translate(emmiter.x, emmiter.y);
    bounds.width = Numbers::wrapAdd(bounds.width, vow);
    bounds.height = Numbers::wrapAdd(bounds.height, voh);

    stime = Numbers::wrapAdd(stime, Numbers::low32(dt));
    // A limit of 0 or below, like the default -1, never ends emission. Both limits are looked at
    // once a step, after its spawning.
    if (started && ((time > 0 && stime > time) || (count > 0 && scount > count))) setStarted(false);
    // Finished only once emission is off: an emitter between two spawns has no live
    // particle either.
    finished_ = cnt == 0 && !started;
}

void VOParticles::draw(core::Render& render, int px, int py) {
    if (!prepare(render, px, py)) return;
    constexpr int32_t flags = core::Render::State::ALPHA | core::Render::State::TRANSFORM;
    render.save(flags);
    // Kept as the common starting point, so one particle's placement does not add to the next
    // one's.
    mxRender.setTransform(render.getTransform());
    const float alpha0 = render.getAlpha();
    const int32_t hw = vow / 2;
    const int32_t hh = voh / 2;
    for (int32_t n = 0; n < cnt; ++n) {
        // Later draws cover earlier ones: by default the youngest lie on top, with backorder the
        // oldest.
        const int32_t j = backorder ? cnt - 1 - n : n;
        const Item& item = *items[static_cast<std::size_t>(slot(j))];
        if (item.rate > 1.0f) continue;
        if (anm) anm->animate(item.rate);
        // Without a fade table the particle fades out evenly: at rate 0.25 its opacity is 0.75.
        const float alpha = keyValue(fade, item.rate, 1.0f - item.rate);
        const float sx = keyValue(scaleX, item.rate, 1.0f);
        const float sy = keyValue(scaleY, item.rate, 1.0f);
        const float r = keyValue(rotation, item.rate, 0.0f);
        mxVO.setTransform(mxRender);
        mxVO.translate(item.x, item.y);
        mxVO.scale(sx, sy);
        mxVO.rotate(r);
        render.setTransform(mxVO);
        render.setAlpha(alpha * alpha0);
        if (img) {
            render.drawImage(*img, -hw, -hh);
        } else if (fimg) {
            fimg->draw(render, -hw, -hh, fimg->getFrame(item.rate));
        } else if (vo) {
            vo->draw(render, -hw, -hh);
        }
    }
    render.restore(flags);
    release(render);
}

void VOParticles::setVO(const xml::Attributes& rec, const std::shared_ptr<engine::DataRes>& res) {
    const std::string type = rec.get("class", "image");
    // Cleared together because draw takes the first picture it finds, so a leftover image would
    // hide a new object. After a failure the emitter has no picture.
    img.reset();
    fimg.reset();
    vo.reset();
    anm.reset();
    vow = 0;
    voh = 0;
    if (util::Ascii::equalsIgnoreCase(type, "image")) {
        const auto src = rec.getValue("src");
        if (src && res) img = res->getImage(*src, true);
        if (!img) throw core::Exception("particle item image not found: " + src.value_or(""));
        vow = img->getWidth();
        voh = img->getHeight();
    } else if (util::Ascii::equalsIgnoreCase(type, "framedimage")) {
        if (!rec.hasValue("src")) throw core::Exception("particle item sheet without \"src\"");
        fimg = std::make_shared<image::FramedImage>(rec, res);
        vow = fimg->getWidth();
        voh = fimg->getHeight();
    } else {
        if (!xml::VOFactory::get(type)) throw core::Exception("particle item class not registered: " + type);
        auto object = xml::VOFactory::Create(type, rec, res);
        if (!object) throw core::Exception("particle item cannot be made: " + type);
        object->setParent(nullptr);
        object->setVisible(true);
        vow = object->getWidth();
        voh = object->getHeight();
        anm = std::dynamic_pointer_cast<core::Animated>(object);
        vo = std::move(object);
    }
}

void VOParticles::init(const xml::Attributes& rec, const std::shared_ptr<engine::DataRes>& res) {
    VObject::init(rec, res);
    // A repeated init without the attribute keeps the ring it has; an emitter without slots gets a
    // single one.
    setCapacity(rec.get("capacity", items.empty() ? 1 : getCapacity()));
    setTTL(rec.get("ttl", ttl));
    const int32_t vx = rec.get("v.x", 0);
    const int32_t vy = rec.get("v.y", 0);
    setV(static_cast<float>(vx), static_cast<float>(vy));
    setEmmiterAngle(rec.get("v.angle", 0.0f));
    const int32_t ex = rec.get("emmitter.x", 0);
    const int32_t ey = rec.get("emmitter.y", 0);
    const int32_t ew = rec.get("emmitter.w", 0);
    const int32_t eh = rec.get("emmitter.h", 0);
    setEmmiter(ex, ey, ew, eh);
    setSpread(rec.get("emmitter.spread", spread));
    const int32_t ax = rec.get("a.x", 0);
    const int32_t ay = rec.get("a.y", 0);
    setA(static_cast<float>(ax), static_cast<float>(ay));
    const float friction = rec.get("friction", 0.0f);
    const float fx = rec.get("friction.x", friction);
    const float fy = rec.get("friction.y", friction);
    setFriction(fx, fy);

    const auto item = rec.getValue("item");
    if (!item) throw core::Exception("particles without \"item\"");
    const auto definition = res ? res->getRefData(*item) : nullptr;
    if (!definition) throw core::Exception("no reference definition for particle item " + *item);
    setVO(*definition, res);

    time = rec.get("time", time);
    count = rec.get("count", count);
    fade = keyTable(this, rec, "item.fade", fade);
    // The common scale fills both tables first, then the axis attributes replace their own.
    scaleX = keyTable(this, rec, "item.scale", scaleX);
    scaleY = keyTable(this, rec, "item.scale", scaleY);
    scaleX = keyTable(this, rec, "item.scale.x", scaleX);
    scaleY = keyTable(this, rec, "item.scale.y", scaleY);
    rotation = keyTable(this, rec, "item.rotate", rotation);
    backorder = rec.get("backorder", backorder);
    initSpawn = rec.get("initial.spawn", spread);
    initTime = rec.get("initial.time", int64_t{0});
    setAutokill(rec.get("autokill", autokill_));

    // On a first init emission is still off here, so the pre-simulation only ages and moves the
    // initial particles. It may end finished; setStarted(true) clears that.
    initEmmision();
    setStarted(rec.get("start", true));
}

}  // namespace kq::vo
