// How `diff` pairs the records of two maps, for its text and its picture:
// one matching of trigger points and things, one wording of the changes
// that have no place along the level.
#pragma once

#include <string>
#include <vector>

#include "level/level.h"

namespace grimlot::map_tool {

// What a wave is, its x aside.
bool same_wave(const TriggerPoint& a, const TriggerPoint& b);
bool same_thing(const Thing& a, const Thing& b);

// For each slot of `a` in use, the slot of `b` holding the same wave, or
// -1 when it was removed: paired by x and by what the wave is, never by
// slot, so a wave the editor renumbered is still itself.
void match_trigger_points(const Level& a, const Level& b, int match[TRIGGER_POINT_SLOTS]);

// For each thing of `a`, its thing in `b` or -1 when it was removed:
// identical records first, then the nearest remaining thing of the same
// type along the level. Answers whether the matched things changed order.
bool match_things(const Level& a, const Level& b, int match[THING_SLOTS]);

// What changed from one wave to another, in diff's words: the first line
// the wave's own fields ("stop scroll no -> yes", or "" when none changed),
// then a line per enemy entry added, removed or changed, field by field.
std::vector<std::string> wave_change_lines(const TriggerPoint& a, const TriggerPoint& b);

// The fields of a thing that changed: "palette 0 -> 3, contents ...".
std::string thing_change_words(const Thing& a, const Thing& b);

// The size, names, music and attributes that differ, one line each, in
// diff's words ("music: 1 STOMP DOWN -> 2 ...").
std::vector<std::string> header_change_lines(const Level& a, const Level& b);

}  // namespace grimlot::map_tool
