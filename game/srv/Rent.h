#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/util/Random.h"
#include "engine/util/Vector.h"
#include "game/vo/Service.h"

namespace kq::ivo {
class VRadioList;
}
namespace kq::vo {
class VOList;
}

namespace game::vn::srv {

// The rental: a client shows the item it wishes; the player picks an item on the machine's
// pane and clicks the client's balloon; the item flies to the client, who then stands at the
// machine for the rental time and leaves through the rental exit, where the rental is
// charged. The rental makes its machine and its exit and puts them on the floor when it
// joins the scene.
class Rent : public vo::Service {
public:
    static constexpr int32_t EVENT = 7000;
    static constexpr int32_t EVENT_ITEM_CLICKED = 7001;
    static constexpr int32_t EVENT_RENT_FINISHED = 7002;
    static constexpr int32_t EVENT_ITEM_RECEIVED = 7003;
    static constexpr int32_t EVENT_CHECK_EXIT = 7004;
    static constexpr int32_t EVENT_WAITING_EXCEED = 7005;

    // A finished rental waiting for the exit: the item lent and its client.
    class Rental : public kq::core::Object {
    public:
        Rental(std::shared_ptr<kq::vo::VOList> i, std::shared_ptr<vo::Client> c)
            : item(std::move(i)), client(std::move(c)) {}
        std::shared_ptr<kq::vo::VOList> item;
        std::shared_ptr<vo::Client> client;
    };

    // An item on its way to a client, and whether it is the wished one.
    class Delivery : public kq::core::Object {
    public:
        Delivery(std::shared_ptr<vo::Client> c, std::shared_ptr<kq::vo::VOList> i, bool r)
            : client(std::move(c)), item(std::move(i)), right(r) {}
        std::shared_ptr<vo::Client> client;
        std::shared_ptr<kq::vo::VOList> item;
        bool right;
    };

    // Where rented clients stand for the rental time. Its pane lists the rentable items;
    // each item is a list with the picture "itm-img" (frame 0 available, 1 out), the mark
    // "item-clicked" (picked) and the slider "shaker" (the remaining rental time).
    class Machine : public vo::Service {
    public:
        Machine();
        ~Machine() override = default;

        // Flies the picked item to the client (nothing without a picked item).
        virtual void attach(const std::shared_ptr<vo::Client>& client);
        // Marks item i as picked (-1: none); an index outside the pane is logged and ignored.
        virtual void setCurItem(int32_t i);

        using vo::Service::init;
        // The service's attributes, "rent-time"; the first exit check after 1000 ms.
        void init(const kq::xml::Attributes& a, const std::shared_ptr<kq::engine::DataRes>& res) override;
        // The pane "pane-" + the rental's level joins the scene; points beyond the number of
        // items are dropped from the end.
        void addServiceToSceneCallback(const std::shared_ptr<vo::Scene>& scene) override;
        using vo::Service::process;
        bool process(const std::shared_ptr<kq::event::KQEvent>& e) override;
        // Seats the client; the rental time runs from the item's arrival, not from here.
        void startServing(const std::shared_ptr<vo::Client>& client) override;

        void setOwner(const std::shared_ptr<Rent>& owner) { owner_ = owner; }
        std::shared_ptr<Rent> getOwner() const { return owner_.lock(); }
        const std::shared_ptr<kq::ivo::VRadioList>& getItemPane() const { return itemPane; }
        // The pane's items (its child lists, in order).
        std::vector<std::shared_ptr<kq::vo::VOList>> getItems() const;
        // Item i, or null (logged) outside the pane.
        std::shared_ptr<kq::vo::VOList> getItem(int32_t i) const;
        int32_t getCurItem() const { return curItem; }
        int32_t getRentTime() const { return rentTime; }
        int32_t getQueueSize() const { return clientQueue.size(); }

    protected:
        void onItemReceived(const std::shared_ptr<Delivery>& d);
        void onCheckExit();
        std::shared_ptr<kq::event::KQEvent> checkEvent();
        static void setItemOut(const std::shared_ptr<kq::vo::VOList>& item, bool out);

        kq::util::Vector<Rental> clientQueue;
        std::shared_ptr<kq::ivo::VRadioList> itemPane;
        int32_t rentTime = 10000;
        int32_t curItem = -1;
        std::weak_ptr<Rent> owner_;
    };

    // Where rented clients pay: served like at the rental itself (its name is the rental's),
    // posed "rentexit".
    class Exit : public vo::Service {
    public:
        Exit() = default;
        ~Exit() override = default;

        std::string getAnimationName() const override { return "rentexit"; }
        const std::string& getName() const override;
        const std::string& name() const override;
        // The service base's seating and timed service; counts "items_rented".
        void startServing(const std::shared_ptr<vo::Client>& client) override;

        void setOwner(const std::shared_ptr<Rent>& owner) { owner_ = owner; }
        std::shared_ptr<Rent> getOwner() const { return owner_.lock(); }

    protected:
        std::weak_ptr<Rent> owner_;
        mutable std::string ownerName_;
    };

    // The machine's item pane at the rental's level.
    static std::string paneRef(int32_t level);
    // Whether pane item `item` is the right one for a guest wishing frame `wished` of the wish
    // picture, on a pane of `count` items: the one of that index, except on a pane of exactly
    // two, where it is the other one.
    static bool isRightItem(int32_t item, int32_t wished, std::size_t count) { return (item == wished) != (count == 2); }

    Rent();
    ~Rent() override = default;

    using vo::Service::init;
    void init(const kq::xml::Attributes& a, const std::shared_ptr<kq::engine::DataRes>& res) override;
    // The exit ("exit") and the machine ("machine") join the scene.
    void addServiceToSceneCallback(const std::shared_ptr<vo::Scene>& scene) override;
    // The rental's first free point, only while the machine has a free point too.
    std::shared_ptr<vo::ServicePoint> getFreePoint() const override;
    using vo::Service::process;
    bool process(const std::shared_ptr<kq::event::KQEvent>& e) override;
    // Seats the client with its wished item and the waiting slider.
    void startServing(const std::shared_ptr<vo::Client>& client) override;
    srv::DataNeeds dataNeeds(int32_t level, const kq::xml::Attributes& definition) const override;

    const std::shared_ptr<Machine>& getMachine() const { return machine; }
    const std::shared_ptr<Exit>& getExit() const { return exit; }
    kq::util::Random& random() { return rnd; }

protected:
    std::shared_ptr<Exit> exit;
    std::shared_ptr<Machine> machine;
    kq::util::Random rnd;
};

}  // namespace game::vn::srv
