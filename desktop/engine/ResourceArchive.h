#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kq::desktop::engine {

// A read-only set of named files. The packaged one is built from the resources folder at
// build time and linked into the program; others (tests) are made from entries in memory.
//
// Member names are relative paths with "/" separators ("fonts/hud.ttf"), compared exactly:
// case-sensitive, no folder entries, no "." or ".." resolution. A lookup path is anchored at
// the archive's root by one leading "/": "/logo.png" finds the member "logo.png", while
// "logo.png" and "//logo.png" find nothing.
class ResourceArchive {
public:
    // One member as the build stores it: its name and its bytes (not owned, never freed).
    struct Entry {
        const char* name;
        const char* data;
        std::size_t size;
    };

    // An archive over `entries` (names must be unique; the bytes must outlive the archive).
    explicit ResourceArchive(std::span<const Entry> entries);

    // The archive inside the program.
    static const ResourceArchive& packaged();

    // The bytes of the member that the rooted `path` names, or nothing.
    std::optional<std::span<const uint8_t>> find(std::string_view path) const;
    // The bytes of the member called `name` (no leading "/"), or nothing.
    std::optional<std::span<const uint8_t>> member(std::string_view name) const;
    // Every member name, sorted.
    std::vector<std::string> names() const;
    std::size_t size() const { return members_.size(); }

private:
    struct Member {
        std::string_view name;
        std::span<const uint8_t> bytes;
    };

    // The table the build generates from the resources folder.
    static std::span<const Entry> packagedEntries();

    std::vector<Member> members_;  // sorted by name
};

}  // namespace kq::desktop::engine
