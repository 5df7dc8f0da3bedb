#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/engine/CursorManager.h"
#include "engine/vo/VObject.h"

namespace kq::test {

// A cursor service that records what it is asked: "set", "default", "cursors true/false".
class RecordingCursors : public engine::CursorManager {
public:
    void setCursor(const VObjectPtr& cursor) override { calls.push_back(cursor ? "set" : "set none"); }
    void setCursors(bool on) override { calls.push_back(on ? "cursors true" : "cursors false"); }
    void setDefaultCursor() override { calls.push_back("default"); }

    std::vector<std::string> calls;
};

}  // namespace kq::test
