#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "shell/screen/XMLScreen.h"

namespace game::vn::screen {

// The shared yes/no dialog ("screen/confirmation/confirmation.xml"). What yes and no do is
// said by its confirm object, which the opener registers before opening the dialog.
class Confirmation : public ::game::screen::XMLScreen {
public:
    static constexpr int32_t EVENT = 100000;
    static constexpr int32_t EVENT_YES = 100001;
    static constexpr int32_t EVENT_NO = 100002;
    static constexpr const char* FILE = "screen/confirmation/confirmation.xml";

    // The two answers of one question. Construction puts the question's text id on the
    // dialog's "confirm-label". The confirm object holds the dialog weakly (the dialog holds
    // its confirm object).
    class ConfirmObject {
    public:
        ConfirmObject(const std::shared_ptr<Confirmation>& confirmation, const std::string& textId);
        virtual ~ConfirmObject() = default;
        virtual void onNoPressed();
        virtual void onYesPressed() = 0;

    protected:
        std::shared_ptr<Confirmation> confirmation() const { return confirmation_.lock(); }
        // Closes the dialog (when it is still there).
        void closeDialog() const;

    private:
        std::weak_ptr<Confirmation> confirmation_;
    };

    // Yes ends the program; no closes the dialog.
    class ExitConfirm : public ConfirmObject {
    public:
        explicit ExitConfirm(const std::shared_ptr<Confirmation>& confirmation);
        void onYesPressed() override;
    };

    explicit Confirmation(std::string fileName = FILE);
    ~Confirmation() override = default;

    // The shared dialog (made once, with a fresh resource scope), reset to an ExitConfirm
    // asking "confirm.exit"; the caller then registers its own confirm object.
    static std::shared_ptr<Confirmation> getInstance();
    // Drops the shared dialog (tests, shutdown).
    static void Reset();

    using XMLScreen::init;
    // The description is read once; a reused dialog keeps it.
    void init() override;
    void registerConfirmObject(std::shared_ptr<ConfirmObject> object);
    const std::shared_ptr<ConfirmObject>& getConfirmObject() const { return confirmObject; }
    // Puts the text id on "confirm-label" (when the dialog has one).
    void setLabel(const std::string& textId);

    // Backspace or Escape released answers no; everything else goes to the screen base.
    bool dispatch(const std::shared_ptr<kq::event::Event>& event) override;
    // 100 hover sound, yes, no, 0 closes, -1 quits.
    bool process(const std::shared_ptr<kq::event::KQEvent>& event) override;

private:
    void playSound(const std::string& param);

    std::shared_ptr<ConfirmObject> confirmObject;
    bool loaded = false;
};

}  // namespace game::vn::screen
