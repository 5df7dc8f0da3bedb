#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Render.h"
#include "engine/core/Timed.h"
#include "engine/core/Updatable.h"
#include "engine/ivo/IVObject.h"
#include "engine/vo/VOContainer.h"
#include "engine/vo/VOList.h"
#include "engine/vo/VObject.h"

namespace kq::test {

// Plain scene-graph nodes for tests. Each records what happens to it in a shared journal:
// "draw <name> x y" when drawn, "update <name> dt", "activate <name>".
using Journal = std::shared_ptr<std::vector<std::string>>;

inline Journal makeJournal() { return std::make_shared<std::vector<std::string>>(); }

// A visual object that draws a rectangle of its size inside its drawing bracket.
class TestBox : public vo::VObject {
public:
    TestBox() = default;
    TestBox(std::string name, int32_t px, int32_t py, int32_t pz, int32_t w, int32_t h,
            Journal journal = nullptr)
        : vo::VObject(px, py, pz, w, h), name(std::move(name)), journal(std::move(journal)) {}

    void draw(core::Render& render, int px, int py) override {
        if (journal) {
            journal->push_back("draw " + name + " " + std::to_string(px) + " " + std::to_string(py));
        }
        if (prepare(render, px, py)) {
            render.fillRect(0, 0, getWidth(), getHeight());
            release(render);
        }
    }

    std::string name;
    Journal journal;
};

// An interactive object whose activation is recorded; answers true.
class TestButton : public ivo::IVObject {
public:
    TestButton() = default;
    TestButton(std::string name, int32_t px, int32_t py, int32_t pz, int32_t w, int32_t h,
               Journal journal = nullptr)
        : ivo::IVObject(px, py, pz, w, h), name(std::move(name)), journal(std::move(journal)) {}

    void draw(core::Render&, int px, int py) override {
        if (journal) {
            journal->push_back("draw " + name + " " + std::to_string(px) + " " + std::to_string(py));
        }
    }
    bool activate() override {
        ++activations;
        if (journal) {
            journal->push_back("activate " + name);
        }
        return ivo::IVObject::activate();
    }

    std::string name;
    Journal journal;
    int activations = 0;
};

// A timed child that finishes after `life` ms of updates.
class TestTimedBox : public TestBox, public core::Updatable, public core::Timed {
public:
    TestTimedBox(std::string name, int32_t pz, int64_t life, bool kill, Journal journal = nullptr)
        : TestBox(std::move(name), 0, 0, pz, 1, 1, std::move(journal)), life(life), kill(kill) {}

    void update(int64_t dt) override {
        t += dt;
        if (journal) {
            journal->push_back("update " + name + " " + std::to_string(dt));
        }
    }
    bool autokill() const override { return kill; }
    bool finished() const override { return t >= life; }
    void setAutokill(bool b) override { kill = b; }

    int64_t life;
    bool kill;
    int64_t t = 0;
};

// A holder that is not a visual object: stands for a screen at the top of a tree.
class TestHolder : public core::Object, public vo::VOContainer {
public:
    bool add(const std::shared_ptr<vo::VObject>& vo) override {
        vo->setParent(shared_from_this());
        children.push_back(vo);
        return true;
    }
    std::shared_ptr<vo::VObject> getByID(int32_t) override { return nullptr; }
    std::shared_ptr<vo::VObject> getByName(std::string_view) override { return nullptr; }
    std::shared_ptr<ivo::IVObject> getFocus() override { return nullptr; }
    std::shared_ptr<vo::VObject> last() override {
        return children.empty() ? nullptr : children.back();
    }
    bool remove(const std::shared_ptr<vo::VObject>&) override { return false; }
    void setFocus(const std::shared_ptr<ivo::IVObject>&) override {}

    std::vector<std::shared_ptr<vo::VObject>> children;
};

}  // namespace kq::test
