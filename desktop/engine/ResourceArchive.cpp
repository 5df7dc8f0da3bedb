/*
 * Keeps a table of named byte blocks in memory and looks them up by binary search. The constructor
 * does all the preparation: it filters the entries, sorts them by name and drops duplicates, and
 * the lookups depend on that order. A rooted path goes through find(), which strips the slash and
 * passes the rest to member(). Results are views of the entries' memory, not copies.
 */
#include "desktop/engine/ResourceArchive.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace kq::desktop::engine {

ResourceArchive::ResourceArchive(std::span<const Entry> entries) {
    members_.reserve(entries.size());
    for (const Entry& entry : entries) {
        // Null data with size 0 passes: it is an empty member, found as an empty span rather than
        // nothing.
        if (entry.name == nullptr || (entry.data == nullptr && entry.size != 0)) {
            continue;
        }
        // The name is kept as a view too, so its characters must outlive the archive like the
        // bytes.
        members_.push_back(
            {entry.name, {reinterpret_cast<const uint8_t*>(entry.data), entry.size}});
    }
    // Stable, so that of equal names the one given first stays first and is the one unique() keeps
    // below.
    std::stable_sort(members_.begin(), members_.end(),
              [](const Member& a, const Member& b) { return a.name < b.name; });
    // A second member of a name could never be reached; keep the first and say so.
    const auto dup = std::adjacent_find(members_.begin(), members_.end(),
                                        [](const Member& a, const Member& b) {
                                            return a.name == b.name;
                                        });
    if (dup != members_.end()) {
        // Names only the first duplicate in sort order, though the erase removes those of every
        // name.
        kq::core::Log::warning("ResourceArchive",
                           "member " + std::string(dup->name) + " occurs more than once");
        members_.erase(std::unique(members_.begin(), members_.end(),
                                   [](const Member& a, const Member& b) {
                                       return a.name == b.name;
                                   }),
                       members_.end());
    }
}

const ResourceArchive& ResourceArchive::packaged() {
    static const ResourceArchive archive(packagedEntries());
    return archive;
}

std::optional<std::span<const uint8_t>> ResourceArchive::find(std::string_view path) const {
    if (path.empty() || path.front() != '/') {
        return std::nullopt;
    }
    return member(path.substr(1));
}

std::optional<std::span<const uint8_t>> ResourceArchive::member(std::string_view name) const {
    const auto it = std::lower_bound(
        members_.begin(), members_.end(), name,
        [](const Member& m, std::string_view n) { return m.name < n; });
    // lower_bound gives the first name not less than the one sought: with "a" and "c", seeking "b"
    // lands on "c".
    if (it == members_.end() || it->name != name) {
        return std::nullopt;
    }
    return it->bytes;
}

std::vector<std::string> ResourceArchive::names() const {
    std::vector<std::string> out;
    out.reserve(members_.size());
    for (const Member& m : members_) {
        out.emplace_back(m.name);
    }
    return out;
}

}  // namespace kq::desktop::engine
