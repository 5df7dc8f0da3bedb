#pragma once

#include <string>
#include <vector>

namespace datacheck {

// The rental's item racks against the wish picture in the guests' balloons. A guest wishes a
// frame of the wish picture; the rental calls one item of its pane right for that frame (the
// item of that index, but on a pane of exactly two the other one). A person gives the item the
// balloon shows, so for every frame a guest can wish the item called right must be the one the
// frame pictures. What a frame pictures comes from the picture catalogue (its line for the wish
// picture ends "one frame per item: a, b, ..."); what an item pictures from its picture's name
// ("item-<name>.png").
class RackCheck {
public:
    // The items the frames of the picture `src` show, in frame order, read from the catalogue's
    // text; empty when its line names none. `src` as the data writes it ("images/...").
    static std::vector<std::string> wishFrames(const std::string& catalogue, const std::string& src);
    // The item an item picture shows: "images/services/rent/item-kite.png" gives "kite"; empty
    // for a picture of another name.
    static std::string itemOf(const std::string& src);
    // One line per wished frame of the rack `rack` whose right item is not the pictured one;
    // `itemPictures` are the pane's item pictures in pane order, `frames` the wish picture's.
    static std::vector<std::string> problems(const std::string& rack, const std::vector<std::string>& itemPictures,
                                             const std::vector<std::string>& frames);
};

}  // namespace datacheck
