/*
 * Splits a level's hint list into names and gives each at most one problem line: wrong prefix, no
 * such trigger, or a trigger without conditions.
 */
#include "tools/datacheck/HintCheck.h"

#include <sstream>

#include "shell/stats/Trigger.h"

namespace datacheck {

std::vector<std::string> HintCheck::named(const std::string& hints) {
    std::vector<std::string> out;
    std::istringstream in(hints);
    // Any run of whitespace separates names; a name listed twice stays twice and is reported
    // twice.
    for (std::string name; in >> name;) out.push_back(name);
    return out;
}

std::vector<std::string> HintCheck::problems(const std::string& hints, const kq::game::stats::StatsPtr& root) {
    std::vector<std::string> out;
    for (const auto& name : named(hints)) {
        // Searching back from position 0 matches only at the start: "tut1" passes, "mytut" does
        // not.
        if (name.rfind("tut", 0) != 0) {
            out.push_back("hint " + name + " is no tutorial hint (its name must start with \"tut\")");
            continue;
        }
        kq::game::stats::TriggerPtr found;
        // Without a tree, every "tut" name ends up reported as missing.
        if (root) {
            for (const auto& t : root->getTriggers()) {
                // The loop runs on, so the last trigger of that name is the one judged.
                if (t->getName() == name) found = t;
            }
        }
        if (!found) {
            out.push_back("hint " + name + " does not exist (no trigger of that name in the statistics)");
        } else if (found->getConditions().empty()) {
            out.push_back("hint " + name + " has no condition to wait for");
        }
    }
    return out;
}

}  // namespace datacheck
