#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kq::screen {

class Screen;

// The registry of start-screen types: type name to a constructor of a screen. The game
// registers its start screens at its install point, before the host reads any screen file;
// the setting `screen` names the one to start with.
class ScreenTypes {
public:
    using ScreenPtr = std::shared_ptr<Screen>;
    using Constructor = std::function<ScreenPtr()>;

    ScreenTypes() = delete;
    // Registers (or replaces) a type; an empty name or constructor is refused (false).
    static bool add(const std::string& name, Constructor constructor);
    static bool remove(const std::string& name);
    static bool contains(const std::string& name);
    // A new screen of that type. Throws kq::core::Exception when the name is not registered
    // or the constructor fails or gives nothing.
    static ScreenPtr create(const std::string& name);
    static std::vector<std::string> names();

    // Registers T under `name` (T needs a constructor without arguments).
    template <class T>
    static bool add(const std::string& name) {
        return add(name, [] { return ScreenPtr(std::make_shared<T>()); });
    }
};

}  // namespace kq::screen
