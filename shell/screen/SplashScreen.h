#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/event/KeyHandler.h"
#include "engine/event/MouseHandler.h"
#include "engine/vo/VOList.h"
#include "engine/xml/IVOFactory.h"
#include "shell/screen/XMLScreen.h"

namespace kq::core {
class TimerAnimator;
}

namespace game::screen {

// A timed sequence of frames (logos, notices) shown before the start screen. Each `frame`
// element of the file becomes a Frame that fades in, stays, fades out and is removed; frames
// without a `delay` follow one another. Escape, space or a click jumps to the end of the
// current frame. When the last frame has ended the screen closes and switches to its target.
class SplashScreen : public XMLScreen,
                     public kq::xml::IVOFactory,
                     public kq::event::KeyHandler,
                     public kq::event::MouseHandler {
public:
    // One frame of the splash: a list showing a picture or a screen description file.
    class Frame : public kq::vo::VOList {
    public:
        Frame() = default;
        ~Frame() override = default;
        // The list's attributes, then `src`: a file ending ".xml" is read into the frame, any
        // other name is a picture placed at (0, 0). Errors are logged; the frame stays as
        // far as it got.
        void init(const kq::xml::Attributes& a, const std::shared_ptr<kq::engine::DataRes>& res) override;
    };

    static constexpr int32_t DEFAULT_FRAME_TIME = 3000;

    SplashScreen(std::string fileName, kq::screen::ScreenPtr target);
    ~SplashScreen() override = default;

    using XMLScreen::init;
    // Reads the file (each frame comes to create()), then schedules the close at finishTime.
    void init() override;
    // stop(), delete, then the target (when set) becomes the top screen.
    void close() override;
    using XMLScreen::close;

    // Makes "frame" elements (any case); null for every other element.
    std::shared_ptr<kq::vo::VObject> create(std::string_view tag, const kq::xml::Attributes& a,
                                            const std::shared_ptr<kq::engine::DataRes>& res) override;
    // The screen's engine events, and Escape / space pressed and click: skip. Input is never
    // taken, so it goes on to the screen's objects.
    using XMLScreen::process;
    bool process(const std::shared_ptr<kq::event::KeyEvent>& event) override;
    bool process(const std::shared_ptr<kq::event::MouseEvent>& event) override;
    // Advances the whole screen to the end of the current frame.
    virtual void skipFrame();

    int32_t getFinishTime() const { return finishTime; }
    const kq::screen::ScreenPtr& getTarget() const { return target; }

protected:
    kq::screen::ScreenPtr target;
    int32_t finishTime = 0;
    std::vector<std::shared_ptr<kq::core::TimerAnimator>> steps;
};

}  // namespace game::screen
