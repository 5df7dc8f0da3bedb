#pragma once

#include <memory>
#include <string>

#include "engine/vo/VOString.h"

namespace kq::locale {
class Locale;
}

namespace kq::vo {

// A one-line text whose text and fonts are the current language's entry for its key, with
// "#1".."#n" filled from its parameters. The entry is fetched again at the next size query
// or draw after the language, the key or the parameters changed.
class VOLocaleString : public VOString {
public:
    VOLocaleString();
    VOLocaleString(int32_t px, int32_t py, int32_t pz);
    ~VOLocaleString() override = default;

    using VOString::set;

    // Fetches the entry when the current language is not the one the text came from and a
    // key is set: fonts per state, then the parameters, then the layout. Answers whether it
    // fetched.
    virtual bool checkLocale();
    // Both store the value and forget the language, so the next query fetches again.
    virtual void setName(const Text& name);
    void setParams(const Params& params) override;
    // setParams, then setName.
    virtual void set(const Text& name, const Params& params);

    int32_t getWidth() override;
    int32_t getHeight() override;
    void draw(core::Render& render, int x, int y) override;
    // The text object's attributes, then params (split at single spaces), name, and the
    // entry is fetched.
    void init(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>& res) override;

    const Text& getName() const { return name; }
    const Params& getParams() const { return params; }

protected:
    Text name;
    std::weak_ptr<::kq::locale::Locale> locale_;
    Params params;
};

using VOLocaleStringPtr = std::shared_ptr<VOLocaleString>;

}  // namespace kq::vo
