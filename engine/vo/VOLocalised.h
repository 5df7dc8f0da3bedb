#pragma once

#include <cstdint>
#include <memory>

namespace kq::core {
class Render;
}
namespace kq::locale {
class Locale;
}

namespace kq::vo {

// What a localised text adds to its text object (a one-line VOString or a multi-line VOText):
// the key of its entry in the current language, the parameters "#1".."#n" are filled from, and
// the language the text came from. The entry is fetched again at the next size query or draw
// after the language or the key changed. Made for those two bases only (VOLocalised.cpp).
template <class Base>
class VOLocalised : public Base {
public:
    using Text = typename Base::Text;
    using Params = typename Base::Params;

    VOLocalised() = default;
    VOLocalised(int32_t px, int32_t py, int32_t pz) : Base(px, py, pz) {}
    ~VOLocalised() override = default;

    using Base::set;

    // Fetches the entry when the current language is not the one the text came from and a
    // key is set: fonts per state, then the parameters, then the layout. Answers whether it
    // fetched.
    virtual bool checkLocale();
    // Stores the key and forgets the language, so the next query fetches again.
    virtual void setName(const Text& name);

    int32_t getWidth() override;
    int32_t getHeight() override;
    void draw(core::Render& render, int x, int y) override;

    const Text& getName() const { return name; }
    const Params& getParams() const { return params; }

protected:
    Text name;
    std::weak_ptr<::kq::locale::Locale> locale_;
    Params params;
};

}  // namespace kq::vo
