#include "game/screen/ClientTemplateCheck.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

#include "engine/engine/DataRes.h"
#include "engine/util/Ascii.h"
#include "engine/xml/Attributes.h"
#include "game/vo/Scene.h"

namespace game::vn::screen {

namespace {

// Whether `record` or one of its child records at any depth is of class "client"; shared
// records are looked at once, and at most `budget` of them.
bool holdsClientRecord(const kq::xml::AttributesPtr& record, std::size_t budget) {
    std::unordered_set<const kq::xml::Attributes*> seen;
    std::vector<kq::xml::AttributesPtr> open{record};
    while (!open.empty() && seen.size() < budget) {
        const kq::xml::AttributesPtr next = std::move(open.back());
        open.pop_back();
        if (!next || !seen.insert(next.get()).second) continue;
        if (kq::util::Ascii::equalsIgnoreCase(next->get("class", ""), "client")) return true;
        for (auto& child : next->getChilds()) open.push_back(std::move(child));
    }
    return false;
}

}  // namespace

std::vector<std::string> ClientTemplateCheck::problems(const kq::engine::DataRes& res) {
    std::vector<std::string> out;
    const auto refs = res.refs();
    for (const auto name : vo::Scene::client_name) {
        const std::string key = kq::util::Ascii::toUpper(std::string(name));
        const auto own = refs.find(key);
        if (own == refs.end() || !own->second) continue;
        // The template's own records below it: the template itself is of class "client".
        std::vector<std::string> holders;
        for (const auto& child : own->second->getChilds()) {
            if (holdsClientRecord(child, MAX_RECORDS)) {
                holders.push_back(key);
                break;
            }
        }
        const std::string prefix = key + "-";
        for (const auto& [ref, record] : refs) {
            if (ref.rfind(prefix, 0) == 0 && record && holdsClientRecord(record, MAX_RECORDS)) holders.push_back(ref);
        }
        std::sort(holders.begin(), holders.end());
        for (const auto& holder : holders) {
            out.push_back("client template " + key + " contains a client (in the definition " + holder +
                          "): each client would make another");
        }
    }
    return out;
}

}  // namespace game::vn::screen
