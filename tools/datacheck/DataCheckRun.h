#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine/DataRes.h"
#include "engine/xml/Attributes.h"
#include "game/srv/DataNeeds.h"
#include "tools/datacheck/DataCheck.h"

namespace kq::engine {
class ScreenManager;
}
namespace game::screen {
class XMLScreen;
}
namespace game::vn::vo {
class Hud;
class Scene;
class Service;
}  // namespace game::vn::vo

namespace datacheck {

class ValueScan;

// One file's check: the problems found and the helpers that look things up. Its set-up is in
// DataCheck.cpp, the per-kind rules in DataCheckKinds.cpp, the level rules in
// DataCheckLevel.cpp and the quick play in DataCheckPlay.cpp.
class DataCheck::Run {
public:
    using ServicePtr = std::shared_ptr<game::vn::vo::Service>;

    Run(DataCheck& owner, std::string name) : owner(owner), name(std::move(name)) {}

    void problem(const std::string& text) { problems.push_back(name + ": " + text); }
    // A step that stopped on an error: a value that cannot be read is named where it stands.
    void stopped(const std::string& what, const std::exception& e);
    // A warning or error the game logged; one naming a value it could not read also names
    // where the value stands.
    void logged(const std::string& line);
    // Runs one step of the check; whatever it throws is a problem and the check goes on.
    template <class F>
    void guarded(const std::string& what, F&& step) {
        try {
            step();
        } catch (const std::exception& e) {
            stopped(what + " stops", e);
        }
    }

    kq::xml::AttributesPtr def(const std::string& ref);
    kq::xml::AttributesPtr need(const std::string& ref, const std::string& why);
    void needPart(const std::string& ref, const std::string& id, const std::string& why);
    bool fileExists(const std::string& path);

    void checkFont(const std::string& fonts, const std::string& where);
    void checkPicture(const std::string& src, const std::string& where);
    void checkKey(const std::string& key, const std::string& where);
    void checkSound(const std::string& param, const std::string& where);

    // Pictures, fonts and locale keys of every reference definition of the file.
    void checkDefinitions();
    // Makes an object from the definition as the game does while the level runs: whatever
    // that logs is a problem.
    void make(const std::string& ref);

    void checkLevel();
    // Plays the level to its end as a quick player would, through the game's own clicks.
    void play();
    void playOnce();
    void playPaced(int64_t limit);
    void checkTemplates();
    void checkService(const ServicePtr& s, std::vector<int32_t>& levels);
    // What the service's kind reads of the data at `level` (its definition `d`) is there.
    void checkKinds(const ServicePtr& s, int32_t level, const kq::xml::Attributes& d);
    using Need = game::vn::srv::DataNeeds::Need;
    // A part `p` below `holder`, a record of the definition `ref`, and its shape; `what` names
    // the record in the problems.
    void checkNeededPart(const Need& p, const kq::xml::Attributes& holder, const std::string& ref);
    void checkNeededShape(const Need& n, const kq::xml::Attributes& record, const std::string& ref,
                          const std::string& what);
    // The rental's rack at `level`: for every item a guest can wish, the item the rental
    // calls right is the one the balloon pictures.
    void checkRack(int32_t level);
    void checkFloor(const std::vector<std::pair<ServicePtr, std::vector<int32_t>>>& all);
    void checkHud();
    // The bar's cocktail tray and its ready sign clear of the HUD's pictures drawn over them.
    void checkTray();
    void checkSounds();

    // The rental's exit and machine: made by the rental, not by the level's elements.
    static bool rentalPart(const ServicePtr& s);
    // A service clients wish for by its name.
    static bool wishable(const ServicePtr& s);

    DataCheck& owner;
    std::string name;
    std::shared_ptr<game::screen::XMLScreen> screen;
    kq::engine::DataResPtr res;
    std::shared_ptr<kq::xml::Attributes> params;
    std::shared_ptr<game::vn::vo::Scene> scene;
    std::shared_ptr<game::vn::vo::Hud> hud;
    kq::xml::Attributes sceneAttributes;
    std::shared_ptr<ValueScan> values;
    std::vector<std::string> problems;
    std::set<std::string> checkedFonts, checkedPictures, checkedKeys, checkedSounds, made;
    std::shared_ptr<kq::engine::ScreenManager> manager;
    int64_t playedMs = 0;
};

}  // namespace datacheck
