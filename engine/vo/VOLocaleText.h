#pragma once

#include <memory>
#include <string>

#include "engine/vo/VOLocalised.h"
#include "engine/vo/VOText.h"

namespace kq::vo {

// A multi-line text whose text and fonts are the current language's entry for its key. A
// language or key change is seen at the next size query or draw; new parameters lay the
// lines out again at once.
class VOLocaleText : public VOLocalised<VOText> {
public:
    using VOLocalised::VOLocalised;
    ~VOLocaleText() override = default;

    // Stores the parameters and lays the current language's entry out with them at once
    // (the fonts stay).
    void setParams(const Params& params) override;

    // The multi-line text's attributes, then name.
    void init(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>& res) override;
};

using VOLocaleTextPtr = std::shared_ptr<VOLocaleText>;

}  // namespace kq::vo
