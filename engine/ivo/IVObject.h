#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/EventProxy.h"
#include "engine/ivo/IVOHandler.h"
#include "engine/ivo/Interactive.h"
#include "engine/ivo/Stateable.h"
#include "engine/vo/FocusHandler.h"
#include "engine/vo/VObject.h"

namespace kq::event {
class KQEvent;
}

namespace kq::ivo {

// An interactive visual object: a node that owns an interaction handler (IVOHandler). The
// handler's state is the object's state; subclasses override setState to follow changes
// (their looks), activate to act, and process(KQEvent) to handle engine events.
//
// Engine events (KQEvent) climb synchronously: dispatch offers them to process(KQEvent) and,
// when that does not take them, to the parent's dispatch.
class IVObject : public vo::VObject,
                 public Stateable,
                 public Interactive,
                 public core::EventProxy,
                 public vo::FocusHandler {
public:
    IVObject();
    IVObject(int32_t px, int32_t py, int32_t pz, int32_t w, int32_t h);
    IVObject(const geom::Point& p, int32_t pz, int32_t w, int32_t h);
    IVObject(const vo::ZPoint& p, int32_t w, int32_t h);
    IVObject(const vo::ZPoint& p, const geom::Dimension& d);
    explicit IVObject(const vo::ZRect& r);
    ~IVObject() override = default;

    // When the handler selects the object, the answer of setFocus(); otherwise false.
    bool activate() override;
    virtual void disable() { setEnabled(false); }
    // False when disabled. A KQEvent goes to process(KQEvent) and then, as every down event,
    // to the parent when the parent dispatches events; anything else to the handler.
    bool dispatch(const std::shared_ptr<event::Event>& e) override;
    virtual void enable() { setEnabled(true); }
    virtual bool enabled() const;
    // In a list: the list is focused and its focus is this object; otherwise the handler's
    // state is SELECTED.
    virtual bool focused();
    virtual IVOHandler* getHandler() const { return handler.get(); }
    int32_t getState() const override;
    // The handler's focus rules (LOST, GET, CHECK).
    bool process(const std::shared_ptr<event::FocusEvent>& e) override;
    // Engine events addressed to this object; not taken here.
    virtual bool process(const std::shared_ptr<event::KQEvent>& e);
    virtual bool setEnabled(bool b);
    // False when disabled or invisible; true when already focused; in a list, focuses the list
    // first, then this object in it.
    virtual bool setFocus();
    // The handler holds the state; nothing to follow here.
    bool setState(int32_t) override { return true; }
    // Shows or hides the object; either way it is no longer hidden by a blink.
    void setVisible(bool b) override;
    // Marks the object, just hidden, as hidden only for the dark half of a blink: a list still
    // routes the pointer to it there, since the player who sees it blinking clicks it and a
    // click lost at random in the dark half is a lost click.
    void setHiddenByBlink(bool b) { hiddenByBlink = b; }
    bool isHiddenByBlink() const { return hiddenByBlink; }

    // Disables the object first.
    bool deleteVO() override;
    // The visual object's attributes, then the handler's.
    void init(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>& res) override;

    // Shared form of this object (it always lives in a shared_ptr once it is in a tree).
    std::shared_ptr<IVObject> self();

protected:
    std::unique_ptr<IVOHandler> handler;

private:
    bool hiddenByBlink = false;
};

using IVObjectPtr = std::shared_ptr<IVObject>;

}  // namespace kq::ivo
