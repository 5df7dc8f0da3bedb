#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace datacheck {

// The drawing order of layered pictures: two pictures (or groups of pictures) of one list at
// the same z that overlap are drawn in whatever order the list's sort leaves them, so one may
// hide the other. Read from a file's elements as written, without its includes, each list
// against its own children: a picture's box is its position (ax/ay, x/y as screen fractions)
// moved by its alignment, the size of one frame of its picture (or aw/ah); a group's box is
// the union of its children's. The parts of a floor service (a definition with grid.w) are
// placed on floor cells and ordered by the floor's depth, so they are left out; the groups
// inside them are checked.
class PictureLayers {
public:
    // The pixel size of a picture file, or nothing when it cannot be read.
    using SizeOf = std::function<std::optional<std::pair<int32_t, int32_t>>(const std::string& src)>;

    explicit PictureLayers(SizeOf sizeOf) : sizeOf_(std::move(sizeOf)) {}

    // The most pairs one file reports; past them, one line counts the rest.
    static constexpr std::size_t kMaxLines = 50;

    // One line per overlapping pair of the file `name` with the text `text`, e.g.
    // "definition REF: pictures prep-bg and drink1 of prep-drinks overlap at z 0 (...)", the
    // first kMaxLines of them, then "… N more overlapping pairs". Only pictures at one z whose
    // boxes meet are compared: `compared`, when given, gets how many pairs.
    std::vector<std::string> check(const std::string& name, const std::string& text, std::size_t* compared = nullptr) const;

private:
    SizeOf sizeOf_;
};

}  // namespace datacheck
