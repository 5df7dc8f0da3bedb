/*
 * Stores a name and parameters given by code or attributes; new parameters always reset `locale_`
 * before the name is set.
 */
#include "engine/vo/VOLocaleString.h"

#include "engine/util/StringUtil.h"
#include "engine/xml/Attributes.h"

namespace kq::vo {

void VOLocaleString::setParams(const Params& p) {
    params = p;
    locale_.reset();
}

void VOLocaleString::set(const Text& n, const Params& p) {
    setParams(p);
    setName(n);
}

void VOLocaleString::init(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>& res) {
    VOString::init(a, res);
    // "10 20" gives two parameters, "10" and "20"; without the attribute the current ones stay.
    if (const auto p = a.getValue("params")) {
        setParams(util::StringUtil::split(*p, " "));
    }
    if (const auto n = a.getValue("name")) {
        setName(*n);
    } else {
        // Setting the current name again makes setName run after the parameters are in place.
        setName(name);
    }
    checkLocale();
}

}  // namespace kq::vo
