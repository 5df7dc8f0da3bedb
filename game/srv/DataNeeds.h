#pragma once

#include <string>
#include <utility>
#include <vector>

namespace game::vn::srv {

// What a service kind reads of the data at one of its levels: parts of its own definition and
// other reference definitions, with the shape their records must have. Each kind states it
// beside its code (vo::Service::dataNeeds), naming the pieces through the functions its own
// code reads them by, so that the data check asks for exactly what the kind reads.
class DataNeeds {
public:
    // One record: a part by id (found depth first below its holder) or a reference definition
    // by name, and what it must hold.
    struct Need {
        std::string name;
        std::string why;
        // An object is made of the definition while the level runs.
        bool made = false;
        // Its parts, found depth first below it.
        std::vector<Need> parts;
        // Its lists (one of them: `listOne`, all: `listMany`), at least one, each picked by a
        // check box below it and holding the parts `listParts` (the drinks of a drink machine,
        // the items of a pane).
        std::string listOne, listMany;
        std::vector<std::string> listParts;
        // It is a radio list.
        bool radio = false;
        // The id its record must have (empty: any).
        std::string id;
        // It must hold records: what they are (empty: it may be empty).
        std::string filledWith;

        Need(std::string n, std::string w) : name(std::move(n)), why(std::move(w)) {}
        Need& makesObject() { made = true; return *this; }
        Need& withPart(Need part) { parts.push_back(std::move(part)); return *this; }
        Need& withLists(std::string one, std::string many, std::vector<std::string> partsOfEach) {
            listOne = std::move(one);
            listMany = std::move(many);
            listParts = std::move(partsOfEach);
            return *this;
        }
        Need& asRadio() { radio = true; return *this; }
        Need& withId(std::string value) { id = std::move(value); return *this; }
        Need& filled(std::string what) { filledWith = std::move(what); return *this; }
    };

    // Parts of the kind's own definition at the level.
    std::vector<Need> parts;
    // Reference definitions the kind reads or makes objects of.
    std::vector<Need> definitions;
    // Sound parameters the kind plays.
    std::vector<std::string> sounds;

    void add(const DataNeeds& more) {
        parts.insert(parts.end(), more.parts.begin(), more.parts.end());
        definitions.insert(definitions.end(), more.definitions.begin(), more.definitions.end());
        sounds.insert(sounds.end(), more.sounds.begin(), more.sounds.end());
    }
};

}  // namespace game::vn::srv
