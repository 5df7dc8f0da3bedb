// Times one frame of the desktop program without a window: the screen manager's update plus
// the redraw of a 1024x768 back buffer holding several hundred visual objects (images with
// alpha, texts and a particle emitter), drawn with the packaged settings' hints (no
// antialiasing, the fast image filter). Prints the median time per frame and per object.
//
// Beside it, the floor measured in the same run: every frame's pictures (each image, text
// image and particle as the frame drew it) drawn again by bare cairo at the same places with
// the same alphas onto a cleared buffer of the same size, and nothing else. The frames and
// their floors alternate, so a busy machine slows both alike; the ratio of the medians is
// the figure to watch.

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/NotingRender.h"

#include "desktop/core/Graphics.h"
#include "desktop/core/Image.h"
#include "desktop/core/Render.h"
#include "desktop/engine/DataManager.h"
#include "desktop/engine/FontManager.h"
#include "engine/core/Log.h"
#include "engine/engine/DataManager.h"
#include "engine/engine/DataRes.h"
#include "engine/engine/FontManager.h"
#include "engine/engine/ScreenManager.h"
#include "engine/screen/Screen.h"
#include "engine/vo/VImage.h"
#include "engine/vo/VOParticles.h"
#include "engine/vo/VOString.h"
#include "engine/xml/Attributes.h"
#include "engine/xml/VOFactory.h"

namespace {

using kq::bench::drawFloor;
using kq::bench::NotingRender;
using kq::bench::Picture;

using kq::desktop::core::Surface;


double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

class BenchScreen : public kq::screen::Screen {
public:
    using Screen::init;
    void init() override {}
};

std::shared_ptr<kq::core::Image> alphaImage(int size) {
    std::vector<uint32_t> px(static_cast<size_t>(size) * size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const uint32_t a = static_cast<uint32_t>(255 * (x + y) / (2 * size));
            px[static_cast<size_t>(y) * size + x] = (a << 24) | 0x00E08020u;
        }
    }
    return kq::desktop::core::Image::CreateImage(px, size, size);
}

}  // namespace

int main() {
    kq::core::Log::setOptions("E");
    kq::xml::VOFactory::Init();
    kq::engine::DataManager::Init(std::make_shared<kq::desktop::engine::DataManager>());
    kq::desktop::engine::FontManager::install();
    auto manager = kq::engine::ScreenManager::getInstance();
    kq::engine::ScreenManager::setScreenSize(1024, 768);

    auto res = std::make_shared<kq::engine::DataRes>();
    auto screen = std::make_shared<BenchScreen>();
    screen->init(res);
    int objects = 0;
    auto image = alphaImage(48);
    for (int i = 0; i < 300; ++i) {
        auto vo = std::make_shared<kq::vo::VImage>(image, (i * 37) % 1000, (i * 53) % 740, i);
        vo->setAlpha(0.25f + 0.75f * static_cast<float>(i % 4) / 3.0f);
        screen->add(vo);
        ++objects;
    }
    auto font = kq::engine::FontManager::getInstance()
                    ? kq::engine::FontManager::getInstance()->getSystemFont()
                    : nullptr;
    for (int i = 0; i < 100 && font; ++i) {
        auto text = std::make_shared<kq::vo::VOString>((i * 71) % 900, 20 + (i * 29) % 720, 400 + i);
        text->setFont(font);
        text->set(std::string("Guests ") + std::to_string(i * 13) + " $");
        screen->add(text);
        ++objects;
    }
    auto emitter = std::make_shared<kq::vo::VOParticles>();
    emitter->move(512, 384, 900);
    emitter->setCapacity(200);
    emitter->setTTL(1500);
    emitter->setEmmiter(-20, -20, 40, 40);
    emitter->setV(0.0f, -120.0f);
    emitter->setEmmiterAngle(1.5f);
    kq::xml::Attributes item;
    item.set("class", "image");
    item.set("src", "sysbtn.png");
    try {
        emitter->setVO(item, res);
        screen->add(emitter);
        screen->addTask(emitter);
        emitter->start();
        ++objects;
    } catch (const std::exception& e) {
        std::printf("no particle emitter: %s\n", e.what());
    }
    manager->switchTo(screen);

    auto buffer = Surface::create(1024, 768);
    NotingRender render(std::make_shared<kq::desktop::core::Graphics>(buffer));
    // The hints of the packaged settings (render.aliasing and render.quality off).
    render.setAliasing(false);
    render.setQuality(false);
    auto floorBuffer = Surface::create(1024, 768);
    cairo_t* floorCr = cairo_create(floorBuffer.get());
    render.pictures.reserve(1024);
    int64_t now = 0;
    std::vector<double> frames;
    std::vector<double> floors;
    std::vector<double> visibleFloors;
    std::size_t pictures = 0;
    for (int f = 0; f < 240; ++f) {
        const kq::bench::FrameTimes t = kq::bench::timeFrame(*manager, render, buffer, floorCr, now);
        now += 30;
        if (f >= 40) {  // the emitter has filled up by then
            frames.push_back(t.frame);
            floors.push_back(t.floor);
            visibleFloors.push_back(t.visibleFloor);
            pictures = render.pictures.size();
        }
    }
    cairo_destroy(floorCr);
    const double frame = median(frames);
    const double floor = median(floors);
    std::printf("frame (update + draw, 1024x768, %d objects): median %.3f ms, %.2f us per object\n",
                objects, frame, 1000.0 * frame / objects);
    std::printf("floor (bare cairo, the same %zu pictures): median %.3f ms; frame/floor %.2f\n",
                pictures, floor, frame / floor);
    const double visibleFloor = median(visibleFloors);
    std::printf("floor of their visible parts (as the program draws decoded pictures): median %.3f ms; "
                "frame/floor %.2f\n",
                visibleFloor, frame / visibleFloor);
    manager->clear();
    return 0;
}
