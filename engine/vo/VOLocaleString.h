#pragma once

#include <memory>
#include <string>

#include "engine/vo/VOLocalised.h"
#include "engine/vo/VOString.h"

namespace kq::vo {

// A one-line text whose text and fonts are the current language's entry for its key, with
// "#1".."#n" filled from its parameters. The entry is fetched again at the next size query
// or draw after the language, the key or the parameters changed.
class VOLocaleString : public VOLocalised<VOString> {
public:
    using VOLocalised::VOLocalised;
    ~VOLocaleString() override = default;

    using VOLocalised::set;

    // Stores the parameters and forgets the language, so the next query fetches again.
    void setParams(const Params& params) override;
    // setParams, then setName.
    virtual void set(const Text& name, const Params& params);

    // The text object's attributes, then params (split at single spaces), name, and the
    // entry is fetched.
    void init(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>& res) override;
};

using VOLocaleStringPtr = std::shared_ptr<VOLocaleString>;

}  // namespace kq::vo
