// Any bytes read as a screen description file, into a list, with every built-in element
// registered: the reader must not fault, hang or leak, whatever the file holds. The same
// bytes are also reachable as "part.xml", so includes (of itself too) are exercised.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/engine/DataManager.h"
#include "engine/engine/DataRes.h"
#include "engine/screen/ScreenXMLParser.h"
#include "engine/vo/ScreenSize.h"
#include "engine/vo/VOList.h"
#include "engine/xml/Attributes.h"
#include "engine/xml/VOFactory.h"
#include "headless/MemoryDataManager.h"

namespace {

struct Setup {
    Setup() {
        kq::core::Log::setStream(nullptr);
        kq::vo::ScreenSize::set(800, 600);
        kq::xml::VOFactory::Init();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Setup setup;
    const std::string content(reinterpret_cast<const char*>(data), size);
    auto files = kq::test::MemoryDataManager::install();
    files->addFile("screen.xml", content);
    files->addFile("part.xml", content);
    {
        auto res = std::make_shared<kq::engine::DataRes>();
        auto params = std::make_shared<kq::xml::Attributes>();
        auto root = std::make_shared<kq::vo::VOList>();
        kq::screen::ScreenXMLParser().parse(res, params, root, "screen.xml");
        root->clear();
    }
    kq::engine::DataManager::Reset();
    return 0;
}
