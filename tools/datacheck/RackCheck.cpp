/*
 * Matches the items of a rack with the frames of the wish picture. The frame names are parsed from
 * the catalogue's text, the item names are cut from the pictures' file names, and the two are
 * compared index by index. Which item serves which frame is asked of the game's own
 * Rent::isRightItem, so the pairing rule is not repeated here. Nothing is kept between calls.
 */
#include "tools/datacheck/RackCheck.h"

#include <cstddef>
#include <cstdint>
#include <sstream>

#include "game/srv/Rent.h"

namespace datacheck {

namespace {

// The catalogue's limits: a line longer than this, or more frames, is no line of ours.
constexpr std::size_t kRackCatalogueLineMax = 4096;
constexpr std::size_t kRackFramesMax = 64;

const std::string kRackFramesMark = "one frame per item: ";

}  // namespace

std::vector<std::string> RackCheck::wishFrames(const std::string& catalogue, const std::string& src) {
    // The catalogue names pictures below images/.
    const std::string images = "images/";
    const std::string path = src.compare(0, images.size(), images) == 0 ? src.substr(images.size()) : src;
    std::istringstream in(catalogue);
    std::vector<std::string> frames;
    for (std::string line; std::getline(in, line);) {
        // The tab is part of the comparison, so a path matches as a whole and not as the start of
        // a longer one. An overlong line is skipped and the search goes on.
        if (line.size() > kRackCatalogueLineMax || line.compare(0, path.size() + 1, path + "\t") != 0) continue;
        // The last mark on the line counts, so a description before it may use the same words.
        const auto at = line.rfind(kRackFramesMark);
        if (at == std::string::npos) return {};
        std::istringstream names(line.substr(at + kRackFramesMark.size()));
        for (std::string name; std::getline(names, name, ',');) {
            const auto first = name.find_first_not_of(' ');
            // The carriage return is trimmed for a catalogue with CRLF line ends, where it would
            // stick to the last name.
            const auto last = name.find_last_not_of(" \r");
            // A blank name or a 65th frame drops the whole list: a list with gaps would put the
            // later names at the wrong frame index.
            if (first == std::string::npos || frames.size() == kRackFramesMax) return {};
            frames.push_back(name.substr(first, last - first + 1));
        }
        return frames;
    }
    return {};
}

std::string RackCheck::itemOf(const std::string& src) {
    const auto slash = src.rfind('/');
    const std::string file = slash == std::string::npos ? src : src.substr(slash + 1);
    const std::string head = "item-", tail = ".png";
    // With "<=" at least one character must stand between head and tail, so "item-.png" gives "".
    // The length test also keeps the subtraction in the tail comparison from wrapping.
    if (file.size() <= head.size() + tail.size() || file.compare(0, head.size(), head) != 0 ||
        file.compare(file.size() - tail.size(), tail.size(), tail) != 0) {
        return "";
    }
    return file.substr(head.size(), file.size() - head.size() - tail.size());
}

std::vector<std::string> RackCheck::problems(const std::string& rack, const std::vector<std::string>& itemPictures,
                                             const std::vector<std::string>& frames) {
    std::vector<std::string> out;
    const std::size_t n = itemPictures.size();
    // The wished frame is drawn below the pane's count of items.
    if (frames.size() < n) {
        out.push_back("rack " + rack + " holds " + std::to_string(n) + " items, its wish picture shows " +
                      std::to_string(frames.size()));
        return out;
    }
    // The early return above leaves at least n frames, so frames[f] is in range; frames past n are
    // not looked at.
    for (std::size_t f = 0; f < n; ++f) {
        for (std::size_t i = 0; i < n; ++i) {
            if (!game::vn::srv::Rent::isRightItem(static_cast<int32_t>(i), static_cast<int32_t>(f), n)) continue;
            const std::string given = itemOf(itemPictures[i]);
            if (given != frames[f]) {
                // The frame is printed counting from 0, the item counting from 1. A picture
                // without an item name is printed by its path.
                out.push_back("rack " + rack + ": a guest whose balloon shows the " + frames[f] + " (wish frame " +
                              std::to_string(f) + ") is served right only with item " + std::to_string(i + 1) +
                              ", which shows " + (given.empty() ? itemPictures[i] : "the " + given));
            }
        }
    }
    return out;
}

}  // namespace datacheck
