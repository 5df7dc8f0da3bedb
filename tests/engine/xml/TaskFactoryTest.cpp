/*
 * Registers a small counting task with the static factory and creates it by class attribute, by
 * explicit name and through a reference definition stored in a DataRes. The task copies its time
 * from the attributes given to init, so the value read afterwards shows which attributes arrived.
 */
#include "engine/xml/TaskFactory.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "engine/engine/DataRes.h"
#include "engine/xml/Attributes.h"

namespace kq::xml {
namespace {

struct CountingTask : kq::core::Object {
    int inits = 0;
    int32_t time = 100;
    void init(const Attributes& a, const std::shared_ptr<kq::engine::DataRes>&) {
        ++inits;
        // The current value doubles as the default, so attributes without "time" leave 100.
        time = a.get("time", time);
    }
};

TEST(TaskFactoryTest, NameTableAndCreation) {
    std::set<std::string> keys;
    // Names that fold to one key collapse in the set, so a clash between built-ins lowers the
    // count.
    for (auto name : TaskFactory::BUILTIN_NAMES) keys.insert(TaskFactory::Registry::key(name));
    EXPECT_EQ(keys.size(), 14u);
    EXPECT_EQ(TaskFactory::BUILTIN_NAMES.back(), "animate");

    TaskFactory::Init();
    TaskFactory::add<CountingTask>("test.task.count");
    Attributes a;
    a.set("class", "Test.Task.Count");
    a.set("time", 250);
    const auto task = std::dynamic_pointer_cast<CountingTask>(TaskFactory::Create(a, nullptr));
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->inits, 1);
    EXPECT_EQ(task->time, 250);
    EXPECT_NE(TaskFactory().create("TEST.TASK.COUNT", Attributes(), nullptr), nullptr);
    // The explicit name decides alone: a still holds a registered class, yet an unknown name gives
    // null.
    EXPECT_EQ(TaskFactory::Create("test.task.none", a, nullptr), nullptr);
}

TEST(TaskFactoryTest, CreateByReferenceDefinition) {
    TaskFactory::add<CountingTask>("test.task.ref");
    const auto res = std::make_shared<kq::engine::DataRes>();
    auto def = std::make_shared<Attributes>();
    def->set("class", "test.task.ref");
    def->set("time", 40);
    res->setRefData("Pulse", def);
    res->setRefData("noclass", std::make_shared<Attributes>());

    const auto task = std::dynamic_pointer_cast<CountingTask>(TaskFactory::Create("pulse", res));
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->time, 40);
    EXPECT_EQ(TaskFactory::Create("noclass", res), nullptr);
    EXPECT_EQ(TaskFactory::Create("absent", res), nullptr);
    EXPECT_EQ(TaskFactory::Create("pulse", nullptr), nullptr);
}

}  // namespace
}  // namespace kq::xml
