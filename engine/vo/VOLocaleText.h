#pragma once

#include <memory>
#include <string>

#include "engine/vo/VOText.h"

namespace kq::locale {
class Locale;
}

namespace kq::vo {

// A multi-line text whose text and fonts are the current language's entry for its key. A
// language or key change is seen at the next size query or draw; new parameters lay the
// lines out again at once.
class VOLocaleText : public VOText {
public:
    VOLocaleText();
    VOLocaleText(int32_t px, int32_t py, int32_t pz);
    ~VOLocaleText() override = default;

    using VOText::set;

    // As VOLocaleString::checkLocale.
    virtual bool checkLocale();
    // Stores the key and forgets the language.
    virtual void setName(const Text& name);
    // Stores the parameters and lays the current language's entry out with them at once
    // (the fonts stay).
    void setParams(const Params& params) override;

    int32_t getWidth() override;
    int32_t getHeight() override;
    void draw(core::Render& render, int x, int y) override;
    // The multi-line text's attributes, then name.
    void init(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>& res) override;

    const Text& getName() const { return name; }
    const Params& getParams() const { return params; }

protected:
    Text name;
    std::weak_ptr<::kq::locale::Locale> locale_;
    Params params;
};

using VOLocaleTextPtr = std::shared_ptr<VOLocaleText>;

}  // namespace kq::vo
