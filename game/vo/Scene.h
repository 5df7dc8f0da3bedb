#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/geom/AffineTransform.h"
#include "engine/geom/Point.h"
#include "engine/geom/Point2D.h"
#include "engine/geom/Rectangle.h"
#include "engine/util/Random.h"
#include "engine/vo/VOList.h"
#include "engine/vo/ZPoint.h"
#include "engine/vo/effect/Fly.h"
#include "game/vo/ClickReport.h"
#include "game/grid/Cell.h"

namespace kq::core {
class Render;
class TimerAnimator;
}  // namespace kq::core
namespace kq::engine {
class DataRes;
}
namespace kq::event {
class Event;
class KQEvent;
}  // namespace kq::event
namespace kq::xml {
class Attributes;
}

namespace game::vn::grid {
class Grid;
class SubGrid;
}  // namespace game::vn::grid
namespace game::vn::game {
class ClientEvent;
}
namespace game::vn::srv {
class Cashdesk;
class Line;
}  // namespace game::vn::srv

namespace game::vn::vo {

class Client;
class Hud;
class Service;

// The club floor of one level, built from the level file's "scene" element. Its children are
// the services, the clients and the floating money objects. The scene owns the floor grid and
// the projection from grid cells to the screen, spawns clients at a timed pace, relays the
// player's clicks (a click on a client's wish balloon selects the client, a click on a
// service sends the selected client there), is the hub of the client events, books payments
// and tips, finds pairs of clients that would gain by swapping places, draws its content in
// depth order and decides when the level may end.
//
// Delayed events (bills expiring, clients leaving, the level check) hold their objects
// through the event itself: a bill or client deleted in the meantime stays valid and the
// handler finds it detached and does nothing.
class Scene : public kq::vo::VOList {
public:
    using ClientPtr = std::shared_ptr<Client>;
    using ServicePtr = std::shared_ptr<Service>;
    using Path = grid::CellList;
    using PathPtr = grid::CellListPtr;

    // One entry of a frame's draw list: an object, where to draw it and its depth. Entries
    // compare by (int)(z - other.z), so depths less than one apart keep their insertion order.
    class GridElement : public kq::core::Object, public kq::util::Comparable {
    public:
        std::shared_ptr<kq::vo::VObject> src;
        int32_t x = 0;
        int32_t y = 0;
        float z = 0.0f;

        GridElement() = default;
        void set(const std::shared_ptr<kq::vo::VObject>& o, int32_t px, int32_t py, float pz);
        int32_t compareTo(const kq::core::Object& other) const override;
    };
    using GridElementPtr = std::shared_ptr<GridElement>;

    // A pair of clients that would each get their wish by trading places, and the services
    // where they stood when the pair was found.
    class Swap : public kq::core::Object {
    public:
        // A flight that also carries a particle emitter along with the flying marker.
        class Fly0 : public kq::vo::effect::Fly {
        public:
            Fly0(const Target& target, const kq::vo::ZPoint& from, const kq::vo::ZPoint& to,
                 std::shared_ptr<kq::vo::VObject> emitter);
            void animate(float rate) override;

        protected:
            std::shared_ptr<kq::vo::VObject> emitter;
        };

        Swap(ClientPtr c1, ClientPtr c2, ServicePtr s1, ServicePtr s2);
        ~Swap() override = default;

        // Frees both clients' points, sends client1 to srv2 and client2 to srv1, clears the
        // selection, shows "C" on a service left without a free point, and flies the blue and
        // green markers between the two clients.
        virtual void swap(Scene& scene);

        ClientPtr client1;
        ClientPtr client2;
        ServicePtr srv1;
        ServicePtr srv2;
    };
    using SwapPtr = std::shared_ptr<Swap>;

    // A bill and its sign travel together through the click, expiry and booking events: the
    // pair is the events' source and, held as their data, keeps both alive until the last
    // event that names them has gone.
    class BillPair : public kq::core::Object {
    public:
        BillPair(std::shared_ptr<kq::vo::VObject> b, std::shared_ptr<kq::vo::VObject> s, int32_t v)
            : bill(std::move(b)), sign(std::move(s)), value(v) {}
        std::shared_ptr<kq::vo::VObject> bill;
        std::shared_ptr<kq::vo::VObject> sign;
        // The amount the sign shows.
        int32_t value;
        // The player clicked it: its expiry finds it on the way to the score.
        bool clicked = false;
        // Booked as received or lost (once).
        bool booked = false;
    };

    // Engine events of the scene (source: a (bill, sign) pair, a client or the scene).
    static constexpr int32_t EVENT = 2000;
    static constexpr int32_t EVENT_CASH_CHARGED = 2001;
    static constexpr int32_t EVENT_CASH_NOT_CHARGED = 2002;
    static constexpr int32_t EVENT_TIPS_CHARGED = 2003;
    static constexpr int32_t EVENT_TIPS_NOT_CHARGED = 2004;
    static constexpr int32_t EVENT_BLINK_COST = 2005;
    static constexpr int32_t EVENT_CLIENT_OUT = 2006;
    static constexpr int32_t EVENT_CASH_RECEIVED = 2007;
    static constexpr int32_t EVENT_TIPS_RECEIVED = 2008;
    static constexpr int32_t EVENT_CASH_LOST = 2009;
    static constexpr int32_t EVENT_TIPS_LOST = 2010;
    static constexpr int32_t EVENT_CHECK_FINISHED = 2011;
    static constexpr int32_t EVENT_SWAPS_CHANGED = 2012;
    // The play screen's end of level, raised by the scene.
    static constexpr int32_t EVENT_END_LEVEL = 3004;

    // The client template names; the letter is the client's sex (its voice sounds use it).
    static constexpr std::array<std::string_view, 8> client_name{"M1", "M2", "M3", "M4",
                                                                 "W1", "W2", "W3", "W4"};
    static constexpr int32_t zDX = -1;
    static constexpr int32_t zDY = 1000;
    // A service's click sound plays at most once in this many milliseconds per name.
    static constexpr int64_t CLICK_SOUND_INTERVAL = 1000;

    Scene();
    ~Scene() override = default;

    // ---- class-wide projection ----
    // matrix = scale(grid.scale.x, grid.scale.y) . rotate . scale(grid.cell) . shear .
    // translate (each appended on the right); matrixZ = rotate . shear.
    static void initMatrix(const kq::xml::Attributes& attrs);
    // Screen x, y (truncated) and depth (int)(10 * depth y) of the cell (x column, y row):
    // the transforms take the point (row, column).
    static void toScreen(const grid::Cell& cell, kq::vo::ZPoint& out);
    static void toScreen(float x, float y, kq::vo::ZPoint& out);
    static void toScreen(const kq::geom::Point2D::Float& p, kq::vo::ZPoint& out);
    static void toScreen(const kq::geom::Point& p, kq::vo::ZPoint& out);
    static int32_t toScreenZ(const grid::Cell& cell);
    static int32_t toScreenZ(float x, float y);
    static const kq::geom::AffineTransform& getMatrix();
    static const kq::geom::AffineTransform& getMatrixZ();
    // The voice-sound counters and the click-sound times back to their start values (a new
    // level, or a test).
    static void resetSounds();
    // The milliseconds clock that the click-sound rate reads (a test fixes it).
    using Clock = int64_t (*)();
    static void setClock(Clock clock);

    // ---- the list's operations ----
    void init(const kq::xml::Attributes& a, const std::shared_ptr<kq::engine::DataRes>& res) override;
    bool add(const kq::vo::VObjectPtr& vo) override;
    void draw(kq::core::Render& render, int x, int y) override;
    bool dispatch(const std::shared_ptr<kq::event::Event>& e) override;
    bool process(const std::shared_ptr<kq::event::KQEvent>& e) override;
    using VOList::process;
    void update(int64_t dt) override;

    // ---- the scene's own operations ----
    virtual void addGridObject(const kq::vo::VObjectPtr& obj, int32_t x, int32_t y, float z);
    // The client's service when it may take part in a swap, else null.
    virtual ServicePtr checkClientEligible(const ClientPtr& client);
    virtual void checkClientForSwaps(const ClientPtr& client);
    virtual bool checkClientInSwaps(const ClientPtr& client);
    virtual void clearGridList();
    // Logs the children's rectangles (a debug aid; any key event reaching the scene).
    virtual void dump();
    virtual ClientPtr getFocusClient();
    virtual std::shared_ptr<grid::Grid> getGrid();
    // A new path filled by the grid's search; null when the search finds none.
    virtual PathPtr getPath(const grid::Cell& from, const grid::Cell& to);
    virtual const std::vector<ServicePtr>& getServices();
    virtual std::string getServicesString();
    virtual void killClient(const ClientPtr& client);
    virtual void launchSwaps();
    virtual void navigateClient(const ServicePtr& service, const ClientPtr& client);
    virtual void out(const ClientPtr& client);
    // Empties the process-wide client list and the services list.
    virtual void release();
    // The drawing resources' release keeps its name beside it.
    using kq::vo::VOList::release;
    // Removes the first swap holding the client; answers its partner, or null.
    virtual ClientPtr removeClientFromSwaps(const ClientPtr& client);
    virtual void spawnTips(const ServicePtr& service, const ClientPtr& client);
    virtual void updateGrid(const grid::SubGrid& sub);

    // Client events aimed at the scene (SPAWN, STARTGAME, PAY, KILL, LOST).
    virtual bool process(const std::shared_ptr<game::ClientEvent>& e);
    void checkLevelFinished();
    void spawnClient();
    void spawnCash(const ClientPtr& client);
    void spawnCashSign(const ClientPtr& client);
    void spawnTipsboy();
    void renderClientBaloon(const ClientPtr& client, const ServicePtr& service,
                            kq::core::Render& render);
    // Every shown wish balloon of the floor, above the guests and the pieces: a balloon drawn
    // among them by depth sits behind whoever stands in front of its guest.
    void onPostDraw(kq::core::Render& render);
    // The clients the floor draws (its own and those at its services) with their depths, in
    // drawing order.
    std::vector<std::pair<ClientPtr, float>> floorClients();
    // Every balloon of a guest off the queue (the queue lays out its own) where it covers no
    // other shown balloon, no pane wishes are picked from and no HUD panel, inside the game
    // area: at its place, half a balloon aside, or stacked up to srv::Line::BALLOON_ROWS rows
    // above, else the nearest free place of a whole balloon aside up those rows and of the
    // area on the grid of half balloons and rows, above or below; guests standing still choose
    // before walking ones, older guests before newer. One without room anywhere stays at its
    // place. A balloon shown stays where it was laid out while its guest stands and it has room
    // there; only the others look for a place.
    void layoutBalloons();
    // Where the balloons of the guests off the queue stand that stay where they stand (see
    // layoutBalloons): the queue lays out its new ones off them.
    std::vector<kq::geom::Rectangle> heldBalloons();
    // The game area balloons stay inside while the screen's size is not known.
    static constexpr int32_t GAME_WIDTH = 1024;
    static constexpr int32_t GAME_HEIGHT = 768;
    // Where on the screen the panes a guest's wish is picked from (the bars' cocktail mixers,
    // the rentals' items) stand: the floor's balloons keep them in sight.
    std::vector<kq::geom::Rectangle> wishPanes();
    // Offers a mouse event to the shown balloons, the topmost first; whether one took it.
    bool balloonTakes(const std::shared_ptr<kq::event::Event>& e);

    // The level's elements are all built: the services joined so far meet the scene
    // (addServiceToSceneCallback: the cash desk cell and cashier, the queue's entrance bonus),
    // later ones meet it as they are added; then the "string of services is NIL" check, which
    // throws kq::core::Exception. Init runs it when the element's own records hold the
    // children; after a screen file is read the play screen runs it. The first spawn or start
    // event runs it too (logging the failure) when nobody did. Once only.
    void finishBuilding();
    bool isBuilding() const { return building; }
    void checkServicesString();
    // Adds a service that takes wishes to the wish string.
    void addToServicesString(const Service& s);
    // The end of the level time: no more clients spawn. The level can end only after this.
    virtual void stopSpawner();
    bool isSpawnerStopped() const { return spawnerStopped; }
    const std::shared_ptr<kq::core::TimerAnimator>& getSpawner() const { return spawner; }
    const grid::Cell& getSpawnCell() const { return spawn; }
    const grid::Cell& getKillCell() const { return kill; }
    const grid::Cell& getCashdeskCell() const { return cashdesk; }
    // The cash desk sets it when it joins the scene.
    void setCashdeskCell(const grid::Cell& c);
    int32_t getClientCount() const { return clientCount; }
    int32_t getCostCount() const { return costCount; }
    int32_t getTipsCount() const { return tipsCount; }
    int32_t getSpawnMinTime() const { return spawnMinTime; }
    int32_t getSpawnDTTime() const { return spawnDTTime; }
    const std::vector<SwapPtr>& getSwaps() const { return swaps; }
    const std::shared_ptr<kq::engine::DataRes>& getRes() const { return res; }
    kq::util::Random& random() { return rnd; }
    // Makes the night repeatable: the scene's draws, those of its bars, cocktail machines and
    // rentals, and those of every walker (guest, cashier, tips boy) that joins the floor from
    // now on follow `seed` (a night left unseeded draws from the clock, as the game plays).
    void seedNight(uint64_t seed);
    // What a client pays: ceil(totalCost * (joy * tips + 1)), the product in single precision.
    static int32_t payment(const Client& client);
    // The results' mood of a client leaving with that joy (-1..1, clamped): 1 the grumpiest ..
    // 5 the happiest, the joy range cut into five equal parts.
    static int32_t moodOf(float joy);
    // The rental's exit, and any of the rental's three pieces (they take no part in swaps,
    // clicks to send clients, or the end of the last service).
    static bool isRentalExit(const Service& s);
    static bool isRentalMachine(const Service& s);
    static bool isRentalKind(const Service& s);
    // Whether the end of the level (3004) has gone to the play screen.
    bool isLevelEnded() const { return levelEnded; }
    // A click that counts for the tips chain (a paying client, the right service, a bill, a
    // right rental or cocktail): the HUD's chain advances, and the tips of a chain it completes
    // count as chain bonus at once (the HUD books them when their flight lands).
    void advanceChain(Hud& h);

    // The level's statistics, read by the play screen at the end of the level (the queue
    // books the entrance fee and sends clients home through them too).
    int32_t statsClientsSpawned = 0;
    int32_t statsClientsLost = 0;
    int32_t statsCashReceived = 0;
    int32_t statsCashLost = 0;
    int32_t statsTipsReceived = 0;
    int32_t statsTipsLost = 0;
    // The tips of the completed chains (advanceChain).
    int32_t statsChainBonus = 0;
    // The clients that left, paying or lost, by the mood they left in (moodOf - 1).
    std::array<int32_t, 5> statsMoods{};

protected:
    // A random pause before the next spawn: spawnMinTime + [0, spawnDTTime). Throws
    // kq::core::Exception when spawnDTTime is not positive.
    int64_t nextSpawnDelay();
    // finishBuilding when still building; false (logged) when that fails.
    bool ensureBuilt();
    void playSound(const std::string& name);
    void incStat(const std::string& name);
    std::shared_ptr<kq::vo::VObject> child(std::string_view id);
    ClientPtr createClient();
    void walkTo(const ClientPtr& client, const grid::Cell& to, int32_t closingId);
    void onBillClicked(const std::shared_ptr<BillPair>& pair, bool cash);
    void onBillReceived(const std::shared_ptr<BillPair>& pair, bool cash);
    void onBillExpired(const std::shared_ptr<BillPair>& pair, bool cash);
    bool onClick(const std::shared_ptr<kq::event::KQEvent>& e);
    // A click on this service may send the selected client there.
    static bool isServiceClick(const Service& s);
    void expire(const std::shared_ptr<kq::vo::VObject>& bill, int32_t killtime);
    void scheduleSwapsChanged();
    void flyMarker(const std::string& markerRef, const std::string& particlesRef, const kq::vo::ZPoint& from,
                   const kq::vo::ZPoint& to);
    std::shared_ptr<Hud> hud();
    std::shared_ptr<srv::Line> line();
    std::shared_ptr<srv::Cashdesk> desk();
    void startGame();
    void onPay(const ClientPtr& client);
    void onLost(const ClientPtr& client);
    void collect(const std::shared_ptr<kq::vo::VObject>& obj, int32_t x, int32_t y, float z);

    int32_t spawnMinTime = 0;
    int32_t spawnDTTime = 200;
    std::shared_ptr<grid::Grid> grid;
    std::vector<ServicePtr> services;
    // The services listed, so that a level of thousands joins each in one step.
    std::unordered_set<const Service*> listedServices;
    std::weak_ptr<Client> focusClient;
    // Where a player would click, for the debug log.
    ClickReport clickReport;
    std::vector<GridElementPtr> gridlist;
    std::vector<GridElementPtr> gridcache;
    std::shared_ptr<kq::engine::DataRes> res;
    grid::Cell spawn{0.0f, 0.0f};
    grid::Cell kill{0.0f, 0.0f};
    grid::Cell cashdesk{5.0f, 5.0f};
    std::shared_ptr<kq::core::TimerAnimator> spawner;
    int32_t clientCount = 0;
    int32_t costCount = 0;
    int32_t tipsCount = 0;
    std::string servicesString;
    kq::util::Random rnd;
    // The clients' seeds of a seeded night; clients of an unseeded one seed themselves.
    std::optional<kq::util::Random> clientSeeds;
    std::vector<SwapPtr> swaps;
    bool spawnerStopped = false;
    bool levelEnded = false;
    bool levelEndScheduled = false;
    // Until the level's elements are all built (services meet the scene afterwards).
    bool building = true;
    // Clients spawned when the end of the level was scheduled: a spawn since drops it.
    int32_t spawnsAtEndCheck = 0;
    int32_t spawns = 0;

    static kq::geom::AffineTransform matrix;
    static kq::geom::AffineTransform matrixZ;
    static int32_t SoundI;
    static int32_t SoundFailI;
    static std::unordered_map<int32_t, int64_t> PlayingSound;
    static Clock clock;
};

using ScenePtr = std::shared_ptr<Scene>;

}  // namespace game::vn::vo
