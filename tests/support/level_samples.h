// Levels for the map file and command tests: a level that uses every
// section of the format, and a field-by-field comparison of two levels.
#pragma once

#include <cstdint>
#include <vector>

#include "level/level.h"

namespace grimlot::testing {

// Fills `lvl` with a 13-row level of 25 blocks: varied tiles, two trigger
// points with waves (one at x 65535, the largest the format holds; enemies
// at the ends of the 16-bit range), names, every attribute near the end of
// its width, music and five things, one a container.
void make_rich_level(Level& lvl);

// Fills `lvl` with the longest level, 13 rows of 5041 blocks, 100 trigger
// points with full waves and 100 things; every cell, enemy and thing holds
// a value, so nothing is read or written as a run of zeros.
void make_longest_level(Level& lvl);

// Every field the map file holds, and the store beyond the cells in use.
void expect_same_level(const Level& a, const Level& b);

}  // namespace grimlot::testing
