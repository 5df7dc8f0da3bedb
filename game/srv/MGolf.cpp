/*
 * Rolls one to three balls along fixed courses for as long as the places belonging to each ball
 * are occupied. When the service joins the scene, the level's courses are moved to their anchors
 * and one animator per ball is built and left finished. After that, balls are only woken and put
 * to rest: startServing restarts the animator of an occupied place, and releaseServiceCallback
 * finishes it once the last player of that ball leaves. Both decide from the place index, so the
 * order of the service points determines which ball a player uses.
 */
#include "game/srv/MGolf.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/TimerAnimator.h"
#include "engine/engine/DataRes.h"
#include "engine/vo/effect/Hider.h"
#include "engine/vo/effect/MovePath.h"
#include "engine/xml/Attributes.h"
#include "engine/xml/VOFactory.h"
#include "game/srv/DataNeeds.h"
#include "game/srv/ServiceKit.h"
#include "game/vo/Client.h"
#include "game/vo/ServicePoint.h"

namespace game::vn::srv {

namespace {

using kq::vo::ZPoint;

// Gives getCourse something to return by reference when k is outside 1..3.
const MGolf::Course& noCourse() {
    static const MGolf::Course empty;
    return empty;
}

}  // namespace

// The copies rely on the header declaring each source table before its copies, since members are
// initialised in declaration order. Every ball needs its own copy because anchors move the tables
// in place.
MGolf::MGolf()
    : p_1_1{ZPoint(0, 0, 0), ZPoint(-65, -30, 0), ZPoint(-85, -45, 0), ZPoint(-65, -55, 0)},
      p_1_2(p_1_1),
      p_2_1{ZPoint(0, 0, 0),    ZPoint(-70, -25, 0), ZPoint(-110, -45, 0), ZPoint(-120, -75, 0),
            ZPoint(-75, -85, 0), ZPoint(-45, -75, 0), ZPoint(-60, -55, 0)},
      p_2_2(p_2_1),
      p_2_3(p_2_1),
      p_3_1{ZPoint(0, 0, 0),     ZPoint(-50, -30, 0), ZPoint(-110, -55, 0), ZPoint(-105, -80, 0), ZPoint(-55, -90, 0),
            ZPoint(-25, -55, 0), ZPoint(-85, -15, -10), ZPoint(-130, 5, 0), ZPoint(-85, 20, 0)},
      p_3_2(p_3_1),
      p_3_3(p_3_1) {}

void MGolf::init(const kq::xml::Attributes& a, const std::shared_ptr<kq::engine::DataRes>& scope) {
    vo::Service::init(a, scope);
}

int32_t MGolf::ballsOf(int32_t lv) {
    switch (lv) {
        case 1:
            return 1;
        case 2:
        case 3:
        case 4:
            return 2;
        case 5:
        case 6:
        case 7:
            return 3;
        default:
            return 0;
    }
}

std::string MGolf::anchorRef(int32_t ball) { return "ball-anchor-" + std::to_string(ball); }

// The "ball" definition is listed once because all balls are made from it, while each ball has its
// own anchor: level 5 asks for "ball" and "ball-anchor-1" to "ball-anchor-3".
DataNeeds MGolf::dataNeeds(int32_t level, const kq::xml::Attributes&) const {
    DataNeeds needs;
    const int32_t balls = ballsOf(level);
    if (balls > 0) needs.definitions.push_back(DataNeeds::Need("ball", "the mini golf's balls").makesObject());
    for (int32_t k = 1; k <= balls; ++k) needs.definitions.emplace_back(anchorRef(k), "where ball " + std::to_string(k) + " rolls");
    return needs;
}

void MGolf::addServiceToSceneCallback(const std::shared_ptr<vo::Scene>&) {
    const int32_t balls = ballsOf(level);
    // anim1 is the last animator stored below, so once it is set all balls exist. Building again
    // would shift the courses by their anchors a second time and add more balls.
    if (balls == 0 || anim1) return;
    Course* courses[3] = {nullptr, nullptr, nullptr};
    switch (level) {
        case 1:
            courses[0] = &p_1_1;
            break;
        case 2:
            courses[0] = &p_1_1;
            courses[1] = &p_1_2;
            break;
        case 3:
        case 4:
            courses[0] = &p_2_1;
            courses[1] = &p_2_2;
            break;
        case 5:
            courses[0] = &p_2_1;
            courses[1] = &p_2_2;
            courses[2] = &p_2_3;
            break;
        // Only levels 6 and 7 get here, as levels without balls have already returned.
        default:
            courses[0] = &p_3_1;
            courses[1] = &p_3_2;
            courses[2] = &p_3_3;
            break;
    }
    Course* targets[3] = {&points1, &points2, &points3};
    std::shared_ptr<kq::core::TimerAnimator>* anims[3] = {&anim1, &anim2, &anim3};
    for (int32_t k = 0; k < balls; ++k) {
        Course& course = *courses[k];
        // Without an anchor the course keeps its built-in coordinates. With an anchor at x 100, y
        // 50, the point (-65, -30, 0) becomes (35, 20, 0).
        if (const auto anchor = res ? res->getRefData(anchorRef(k + 1)) : nullptr) {
            const int32_t dx = anchor->get("x", 0);
            const int32_t dy = anchor->get("y", 0);
            const int32_t dz = anchor->get("z", 0);
            for (auto& p : course) p.translate(dx, dy, dz);
        }
        *targets[k] = course;
    }
    // Balls are added from the last to the first, so ball 1 joins the list after the others.
    for (int32_t k = balls - 1; k >= 0; --k) {
        const auto ball = res ? kq::xml::VOFactory::Create("ball", res) : nullptr;
        if (!ball) {
            kq::core::Log::warning(this, "mini golf without a \"ball\" definition");
            return;
        }
        add(ball);
        auto anim = std::make_shared<kq::core::TimerAnimator>(2000.0f);
        anim->addTask(std::make_shared<kq::vo::effect::MovePath>(ball, *targets[k]));
        anim->addTask(std::make_shared<kq::vo::effect::Hider>(ball, true, false));
        anim->loop(-1);
        // The same animator is finished and restarted for every new player, so it has to outlast
        // its own end.
        anim->setAutokill(false);
        addTask(anim);
        anim->start();
        // Rests (hidden at the course's end) until a player arrives.
        anim->finish();
        *anims[k] = anim;
    }
}

bool MGolf::running(const std::shared_ptr<kq::core::TimerAnimator>& a) { return a && a->started() && !a->finished(); }

bool MGolf::isRolling(int32_t k) const { return running(getBall(k)); }

std::shared_ptr<kq::core::TimerAnimator> MGolf::getBall(int32_t k) const {
    return k == 1 ? anim1 : k == 2 ? anim2 : k == 3 ? anim3 : nullptr;
}

const MGolf::Course& MGolf::getCourse(int32_t k) const {
    return k == 1 ? points1 : k == 2 ? points2 : k == 3 ? points3 : noCourse();
}

bool MGolf::taken(int32_t i) {
    auto& points = getPoints();
    if (i < 0 || i >= points.size()) return false;
    const auto p = points.get(i);
    return p && !p->isFree();
}

// Compares addresses, so a null client would match a point whose client is null; the caller rules
// that out first.
int32_t MGolf::pointIndex(const vo::Client* client) {
    auto& points = getPoints();
    for (int32_t i = 0; i < points.size(); ++i) {
        const auto p = points.get(i);
        if (p && p->getClient().get() == client) return i;
    }
    return -1;
}

// Looks at the occupied places rather than at the client. A ball that already rolls is left alone,
// so a second player joining does not throw it back to the start of its course.
void MGolf::startServing(const std::shared_ptr<vo::Client>& client) {
    vo::Service::startServing(client);
    if (ballsOf(level) == 0) return;
    auto wake = [](const std::shared_ptr<kq::core::TimerAnimator>& a, bool occupied) {
        if (a && occupied && !running(a)) a->restart();
    };
    // Places 0 and 1 share ball 1, so either of them wakes it.
    wake(anim1, taken(0) || taken(1));
    if (level >= 2) wake(anim2, taken(2));
    if (level == 5 || level == 6) wake(anim3, taken(4));
    if (level == 7) wake(anim3, taken(4) || taken(5));
}

// Needs the leaving client to be still in its point, as the place index is found through it. A
// shared ball rests only when the partner place is empty too: at level 7, leaving place 5 while
// place 4 is taken keeps ball 3 rolling.
void MGolf::releaseServiceCallback(const std::shared_ptr<vo::Client>& client) {
    if (!client || ballsOf(level) == 0) return;
    const int32_t p = pointIndex(client.get());
    if (p < 0) return;
    auto rest = [](const std::shared_ptr<kq::core::TimerAnimator>& a) {
        if (a) a->finish();
    };
    if (level == 7 && ((p == 5 && !taken(4)) || (p == 4 && !taken(5)))) rest(anim3);
    // With five points, place 4 is the last one and has no partner, so its ball rests without a
    // further check. The three-point case below treats place 2 the same way.
    if (level >= 5 && level <= 7 && p == 4 && getNumOfSrvPoints() == 5) rest(anim3);
    if (level >= 4 && level <= 7 && ((p == 3 && !taken(2)) || (p == 2 && !taken(3)))) rest(anim2);
    if (level >= 2 && level <= 7 && p == 2 && getNumOfSrvPoints() == 3) rest(anim2);
    if ((p == 0 && !taken(1)) || (p == 1 && !taken(0))) rest(anim1);
}

}  // namespace game::vn::srv
