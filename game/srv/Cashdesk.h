#pragma once

#include <cstdint>
#include <memory>

#include "game/vo/Client.h"
#include "game/vo/Service.h"

namespace kq::vo {
class VOList;
class VObject;
}  // namespace kq::vo

namespace game::vn::srv {

// The cash desk (level element "cashdesk"), where leaving clients pay. It owns a walking
// cashier who can carry a present from the desk's present pane to a busy service, and it
// decides whether payment is automatic (a child "cash-machine").
//
// States: waiting (no present picked, no target service, not charging), available (a present
// picked, no target service, not charging), busy (anything else). A present can be picked
// only while waiting, the cashier sent only while available.
class Cashdesk : public vo::Service {
public:
    // The desk's walker. Built like a client from the definition "cashier", but never counted
    // as one: its constructor takes it off the process-wide client list again.
    class Cashier : public vo::Client {
    public:
        explicit Cashier(std::weak_ptr<Cashdesk> desk);
        ~Cashier() override = default;

        // The client's init; the level's wish counts do not apply to the cashier.
        using vo::Client::init;
        void init(const kq::xml::Attributes& a, const std::shared_ptr<kq::engine::DataRes>& res) override;

        // Walks to the desk's current service (closing event 2502 to the desk).
        virtual void moveToService();
        // Walks back to the desk (closing event 2503 to the desk).
        virtual void moveToCashdesk();

    protected:
        std::weak_ptr<Cashdesk> cashdesk;
    };

    static constexpr int32_t EVENT = 2500;
    static constexpr int32_t EVENT_CASHIER_ARRIVED1 = 2502;
    static constexpr int32_t EVENT_CASHIER_ARRIVED2 = 2503;
    static constexpr int32_t EVENT_CASHIER_CHARGING = 2504;
    static constexpr int64_t CHARGING_TIME = 1500;

    // The id of the automatic cash desk's machine among the desk's children.
    static constexpr const char* MACHINE_ID = "cash-machine";
    // The present pane of a desk of `level`.
    static std::string presentPaneRef(int32_t level);
    // The automatic cash desk's machine at the desk's level.
    static std::string machineRef(int32_t level);

    // The cashier is made by the first init (it needs the desk's shared pointer).
    Cashdesk();
    ~Cashdesk() override = default;

    void init(const kq::xml::Attributes& a, const std::shared_ptr<kq::engine::DataRes>& res) override;
    // The cashier and the present pane join the scene; the scene's cash desk cell is set.
    void addServiceToSceneCallback(const std::shared_ptr<vo::Scene>& scene) override;
    bool process(const std::shared_ptr<game::ClientEvent>& e) override;
    bool process(const std::shared_ptr<kq::event::KQEvent>& e) override;
    using vo::Service::process;
    srv::DataNeeds dataNeeds(int32_t level, const kq::xml::Attributes& definition) const override;

    virtual std::shared_ptr<kq::vo::VObject> getCurPresent();
    // The desk has a child "cash-machine": payment is booked at once.
    virtual bool isAutomatic();
    virtual bool isAvailable();
    virtual bool isWaiting();
    // Only while waiting: the cashier plays "C" for 1500 ms.
    virtual void launchCashierChargingCash();
    // The picked present fades out and the cashier carries it to the service.
    virtual void sendCashierToService(const std::shared_ptr<vo::Service>& service);
    virtual void setCurPresent(const std::shared_ptr<kq::vo::VObject>& present);

    // The desk's own cell plus its first free point: where the cashier stands and where
    // paying clients walk to.
    grid::Cell deskCell();
    const std::shared_ptr<Cashier>& getCashier();
    const std::shared_ptr<kq::vo::VOList>& getPresentPane() const { return presentPane; }
    std::shared_ptr<vo::Service> getCurService() const { return curService.lock(); }
    bool isCashierCharging() const { return cashierChargingFlag; }

protected:
    void playSound(const std::string& name);

    bool cashierChargingFlag = false;
    // The cashier's step time in ms from the desk's definition; 0 keeps the template's.
    int32_t cashierStep = 0;
    std::shared_ptr<Cashier> cashier;
    std::shared_ptr<kq::vo::VOList> presentPane;
    std::shared_ptr<kq::vo::VObject> curPresent;
    std::weak_ptr<vo::Service> curService;
    std::shared_ptr<kq::engine::DataRes> res;
};

using CashdeskPtr = std::shared_ptr<Cashdesk>;

}  // namespace game::vn::srv
