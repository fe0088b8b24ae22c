// The commands that act on the level as a whole: a new level, a new length,
// a jump of the view, and the name of the map that follows this one.
#pragma once

namespace grimlot {

constexpr int MIN_LEVEL_LENGTH = 20;  // blocks; shorter levels come only from map files

// The longest level, in blocks, that the store holds with the current rows.
int max_level_length();

// "TOO BIG. MAX SIZE= %d BLOCKS." with the longest level the store holds.
void refuse_too_big();
// N: an empty level of a typed length, without a confirmation.
void new_level();
// R: a typed length; the columns both lengths share keep their tiles.
void resize_level();
// The cells moved in place for the longer row length n, the new columns
// tile 0. n x rows must fit the store.
void grow_level(int n);
// The cells moved in place for the shorter row length n; the columns from
// n on are dropped.
void shrink_level(int n);
// J: the view to a typed x.
void jump_to_x();
// X and Shift+X. The name is not looked up: G does that when it is used.
void set_next_scene();
void show_next_scene();

}  // namespace grimlot
