#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Updatable.h"
#include "engine/engine/DataRes.h"
#include "engine/xml/XMLObject.h"
#include "shell/stats/StatsEvent.h"
#include "shell/stats/StatsHandler.h"
#include "shell/stats/Trigger.h"
#include "shell/stats/Value.h"

namespace kq::game::stats {

// A statistics set: named float values read from a definition file, timers that count
// seconds, and triggers that report once to the handler when their conditions hold. The
// first file loaded fills the set itself; every later file becomes a child set. Values are
// kept in the profile under the section named after the set ("null" for a set without a
// name when reading all, saving or removing).
//
// Sets are shared objects: create them with std::make_shared (triggers and child sets keep
// weak links to their set). The handler is not owned (it is usually the set's owner); a
// handler that is gone simply receives nothing. Everything runs on the main thread; nothing
// here takes a lock.
class Stats : public kq::core::Object, public kq::core::Updatable, public kq::xml::XMLObject {
public:
    // A figure the profile keeps (a count, a sum of points or seconds) beyond this much is
    // damage, not play: it is dropped with a line and the value the tree has is kept.
    static constexpr float STORED_LIMIT = 1.0e9f;
    using StatsPtr = std::shared_ptr<Stats>;

    // Empty, unnamed, update cycle 100 ms.
    explicit Stats(const std::shared_ptr<StatsHandler>& handler);
    ~Stats() override = default;

    // Puts a value into the table unless this very value is there already; a named set first
    // gives it the number stored in the profile. A trigger also joins the triggers.
    virtual void add(const ValuePtr& value);
    // The table's value of that name, or a new one (0.0) added to this set.
    virtual ValuePtr add(const std::string& name);
    // Writes the values to the log; `deep` also the child sets'.
    virtual void dump(bool deep);
    // Hands the event to the handler, when there is one.
    virtual void fire(const std::shared_ptr<StatsEvent>& event);
    // lookup(name), else a new value in this set. Never null.
    virtual ValuePtr get(const std::string& name);
    // The named set's get(name); null when getStats(setName) finds no set.
    virtual ValuePtr get(const std::string& setName, const std::string& name);
    // This set when it bears that name, else the first direct child that does; else null.
    virtual StatsPtr getStats(const std::string& setName);
    virtual std::optional<std::string> getStorage() const;
    // The values that are not triggers, in table order.
    virtual std::vector<ValuePtr> getValues() const;
    // The "init" element: "update.dt", "storage" (absent: no name), "start".
    void init(const kq::xml::Attributes& a, const std::shared_ptr<kq::engine::DataRes>& res) override;
    virtual bool isLoaded() const;
    // Reads the stored numbers of every value of this set and its descendants.
    virtual void load();
    // Reads a definition file into this set (first time) or into a new child set; answers
    // the set that received it.
    virtual StatsPtr load(const std::string& path, const std::shared_ptr<kq::engine::DataRes>& scope);
    // lookup(name, true, true).
    virtual ValuePtr lookup(const std::string& name);
    // Own table, then (up) the ancestors, then (down) the descendants depth first. Nothing is
    // created.
    virtual ValuePtr lookup(const std::string& name, bool up, bool down);
    // Reads this set's definition file again, and so every child set's.
    virtual void reload();
    // Empties this set and its descendants and deletes their stored entries.
    virtual void removeAll();
    virtual ValuePtr reset(const std::string& name);
    // Writes every value of this set and its descendants into the profile (the caller then
    // saves the profile).
    virtual void save();
    virtual void setStorage(std::optional<std::string> name);
    virtual ValuePtr start(const std::string& name);
    virtual ValuePtr stop(const std::string& name);
    // dt in milliseconds. Child sets first; timers and triggers advance once per cycle.
    void update(int64_t dt) override;

    // What the set holds, for its owner and for tests.
    const std::optional<std::string>& getXmlFile() const { return xmlFile_; }
    const std::shared_ptr<kq::engine::DataRes>& getRes() const { return res_; }
    std::shared_ptr<StatsHandler> getHandler() const { return handler_.lock(); }
    StatsPtr getParent() const { return parent_.lock(); }
    // The child sets in order of creation; empty before the first file load.
    std::vector<StatsPtr> getChildren() const;
    const std::vector<ValuePtr>& getTimers() const { return timers_; }
    const std::vector<TriggerPtr>& getTriggers() const { return triggers_; }
    int32_t getUpdateCycle() const { return updDT_; }

private:
    // The profile section: the set's name, or "null".
    std::string section() const;
    StatsPtr self();
    // A stored number under this set's section; nothing when absent or not a number.
    std::optional<float> stored(const std::string& section, const std::string& name) const;
    bool isTimer(const Value* v) const;

    std::optional<std::string> xmlFile_;
    std::weak_ptr<StatsHandler> handler_;
    std::shared_ptr<kq::engine::DataRes> res_;
    std::optional<std::vector<StatsPtr>> refs_;
    std::weak_ptr<Stats> parent_;
    // Name order: dumps and saves come out the same on every run.
    std::map<std::string, ValuePtr> values_;
    std::vector<ValuePtr> timers_;
    std::vector<TriggerPtr> triggers_;
    int32_t updT_ = 0;
    int32_t updDT_ = 100;
    std::optional<std::string> storage_;
};

using StatsPtr = std::shared_ptr<Stats>;

}  // namespace kq::game::stats
