// The lossless JSON form of a map, for review and diffs in version control.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "level/level.h"

namespace grimlot::map_tool {

using Json = nlohmann::ordered_json;

// The map as JSON text: named fields in a fixed order, each tile row, enemy
// and thing on a line of its own.
std::string map_to_json(const Level& lvl);
// Fills `out` from JSON text that describes a map the writer can write and
// the reader takes back. "" on success, else what is wrong, naming the field.
std::string map_from_json(const std::string& text, Level& out);

// Writes `value` as text: an object or array of plain values (and not more
// than a few members) on one line, everything else one member per line.
std::string layout_json(const Json& value);

// The attribute's field name in JSON, from its label ("WALK TO SPOT X (REL)"
// gives "walk_to_spot_x_rel").
std::string attribute_key(const char* label);

// A name buffer as text; bytes from 128 up stand for the characters U+0080
// to U+00FF, so every byte survives.
std::string name_to_json(const char* name);

}  // namespace grimlot::map_tool
