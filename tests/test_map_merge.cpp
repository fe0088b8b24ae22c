// The three-way merge of maps, field by field: one side changes, both
// change alike, both change differently, a side resizes, trigger points and
// things added and removed on both sides, the limits of 100.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "level/map_file.h"
#include "map_tool/engine/map_merge.h"
#include "support/level_samples.h"
#include "support/merge_sides.h"

namespace grimlot::testing {
namespace {

// Some checks in the table read base and ours directly, so these hold the inputs of the case being
// run.
Level base;
Level ours;
Level theirs;
Level result;

using Change = std::function<void(Level&)>;

// The two changes are applied to separate copies of the same base. conflicts lists the exact
// messages in order, and an empty list means that the merge must report none.
struct MergeCase {
  const char* name;
  Change ours;
  Change theirs;
  std::function<void(const Level&)> check;
  std::vector<std::string> conflicts;
};

// set_cell and cell_of take the row first, while the messages put the column first: the cell (0,
// 1) is reported as column 1, row 0. After a conflict the result keeps the value of ours.
const MergeCase cases[] = {
    {"a cell only ours changed",
     [](Level& l) { set_cell(l, 0, 1, 7); },
     [](Level&) {},
     [](const Level& r) { EXPECT_EQ(cell_of(r, 0, 1), 7); },
     {}},
    {"a cell only theirs changed",
     [](Level&) {},
     [](Level& l) { set_cell(l, 4, 9, 8); },
     [](const Level& r) { EXPECT_EQ(cell_of(r, 4, 9), 8); },
     {}},
    {"cells both changed alike, and each its own",
     [](Level& l) {
       // Both sides make this change, so it is no conflict. The next line is a change of this side
       // alone.
       set_cell(l, 0, 1, 7);
       set_cell(l, 1, 1, 3);
     },
     [](Level& l) {
       set_cell(l, 0, 1, 7);
       set_cell(l, 2, 2, 4);
     },
     [](const Level& r) {
       EXPECT_EQ(cell_of(r, 0, 1), 7);
       EXPECT_EQ(cell_of(r, 1, 1), 3);
       EXPECT_EQ(cell_of(r, 2, 2), 4);
     },
     {}},
    {"a cell both changed differently",
     [](Level& l) { set_cell(l, 0, 1, 7); },
     [](Level& l) { set_cell(l, 0, 1, 8); },
     [](const Level& r) { EXPECT_EQ(cell_of(r, 0, 1), 7); },
     {"cell column 1, row 0: base 37, ours 7, theirs 8"}},
    {"ours lengthens, theirs changes a cell",
     [](Level& l) { resize(l, 30, 5); },
     [](Level& l) { set_cell(l, 2, 3, 9); },
     [](const Level& r) {
       // The new columns 25 to 29 hold the fill value 5, while column 24 is still the base's.
       // Cells are packed by row, so a longer row moves all later ones, and the change from theirs
       // must still end up in row 2, column 3.
       EXPECT_EQ(r.length, 30);
       EXPECT_EQ(cell_of(r, 2, 3), 9);
       EXPECT_EQ(cell_of(r, 12, 29), 5);
       EXPECT_EQ(cell_of(r, 12, 24), cell_of(base, 12, 24));
     },
     {}},
    {"theirs shortens, ours changes a cell inside and one past the new end",
     [](Level& l) {
       // Column 4 lies inside the 20 columns theirs keeps, and column 22 outside. The second
       // change alone makes the resize a conflict.
       set_cell(l, 3, 4, 9);
       set_cell(l, 3, 22, 9);
     },
     [](Level& l) { resize(l, 20, 5); },
     [](const Level& r) {
       // The cell past THEIRS's end is not dropped: OURS's size is kept.
       EXPECT_EQ(r.length, 25);
       EXPECT_EQ(cell_of(r, 3, 4), 9);
       EXPECT_EQ(cell_of(r, 3, 22), 9);
       // Column 19 is the last one theirs still has.
       EXPECT_EQ(cell_of(r, 3, 19), cell_of(base, 3, 19));
     },
     {"size: base 13 rows of 25 blocks, ours 13 rows of 25 blocks, theirs 13 rows of 20 blocks; ours changed what "
      "lies past theirs's new end",
      "cell column 22, row 3, past theirs's new end: base 33, ours 9, theirs none"}},
    {"both resize differently",
     [](Level& l) { resize(l, 30, 5); },
     [](Level& l) { resize(l, 20, 5); },
     [](const Level& r) { EXPECT_EQ(r.length, 30); },
     {"size: base 13 rows of 25 blocks, ours 13 rows of 30 blocks, theirs 13 rows of 20 blocks"}},
    {"names, music and attributes each from its side",
     [](Level& l) {
       // Each side touches other fields, so all changes go through together, even those to start_x
       // and start_z.
       std::snprintf(l.tile_set_name, NAME_BYTES, "%s", "A.PCX");
       l.start_x = 1;
     },
     [](Level& l) {
       std::snprintf(l.background_name, NAME_BYTES, "%s", "B.PCX");
       l.music = 1;
       l.start_z = 2;
     },
     [](const Level& r) {
       EXPECT_STREQ(r.tile_set_name, "A.PCX");
       EXPECT_STREQ(r.background_name, "B.PCX");
       EXPECT_EQ(r.music, 1);
       EXPECT_EQ(r.start_x, 1);
       EXPECT_EQ(r.start_z, 2);
     },
     {}},
    {"a name, the music and an attribute both changed differently",
     [](Level& l) {
       // snprintf writes "A.PCX" and a zero over TILES2.PCX and leaves the last four characters
       // standing. Names are compared and reported over all their bytes, which is why the messages
       // show the zero followed by .PCX.
       std::snprintf(l.tile_set_name, NAME_BYTES, "%s", "A.PCX");
       l.music = 1;
       l.start_x = 1;
     },
     [](Level& l) {
       std::snprintf(l.tile_set_name, NAME_BYTES, "%s", "B.PCX");
       l.music = 2;
       l.start_x = 2;
     },
     [](const Level& r) {
       EXPECT_STREQ(r.tile_set_name, "A.PCX");
       EXPECT_EQ(r.music, 1);
       EXPECT_EQ(r.start_x, 1);
     },
     {"tile set: base TILES2.PCX, ours A.PCX\\u0000.PCX, theirs B.PCX\\u0000.PCX",
      "music: base 4 FIG, ours 1 STOMP DOWN, theirs 2 MUFFLE'S THEME", "START SPOT X: base 30004, ours 1, theirs 2"}},
    {"trigger points added on both sides at different x",
     [](Level& l) { add_trigger_point(l, 100, 2); },
     [](Level& l) { add_trigger_point(l, 200, 3); },
     [](const Level& r) {
       // The result is ordered by x, whichever side a trigger point came from.
       EXPECT_EQ(r.trigger_points[0].x, 100);
       EXPECT_EQ(r.trigger_points[1].x, 200);
       EXPECT_EQ(r.trigger_points[1].enemy_count, 3);
       EXPECT_EQ(r.trigger_points[2].x, 320);
       // Free slots are sorted by their x like the others, and 65535 is larger, so this point
       // comes last, behind the free ones.
       EXPECT_EQ(r.trigger_points[99].x, 65535);
     },
     {}},
    {"a trigger point added alike on both sides",
     [](Level& l) { add_trigger_point(l, 100, 2); },
     [](Level& l) { add_trigger_point(l, 100, 2); },
     [](const Level& r) {
       // One copy is kept: 320 follows directly, and the slot after it is free.
       EXPECT_EQ(r.trigger_points[0].x, 100);
       EXPECT_EQ(r.trigger_points[1].x, 320);
       EXPECT_EQ(r.trigger_points[2].x, FREE_TRIGGER_X);
     },
     {}},
    {"trigger points added at the same x differently",
     [](Level& l) { add_trigger_point(l, 100, 2); },
     [](Level& l) { add_trigger_point(l, 100, 1); },
     [](const Level& r) { EXPECT_EQ(r.trigger_points[0].enemy_count, 2); },
     {"trigger point at x 100 (slot 0): theirs put a wave (stop scroll no, at most 0 at once, 1 enemies) where ours "
      "has a wave (stop scroll no, at most 0 at once, 2 enemies); ours kept"}},
    {"one side changes a wave, the other removes another trigger point",
     [](Level& l) { trigger_at(l, 320)->stop_scroll = 0; },
     [](Level& l) { free_trigger_point(*trigger_at(l, 65535)); },
     [](const Level& r) {
       EXPECT_EQ(r.trigger_points[0].x, 320);
       EXPECT_EQ(r.trigger_points[0].stop_scroll, 0);
       // The base has only the trigger points at 320 and 65535, so with the second removed no
       // other slot is in use.
       for (int t = 1; t < TRIGGER_POINT_SLOTS; t++) EXPECT_EQ(r.trigger_points[t].x, FREE_TRIGGER_X);
     },
     {}},
    {"ours removes a trigger point theirs changed",
     [](Level& l) { free_trigger_point(*trigger_at(l, 320)); },
     [](Level& l) { trigger_at(l, 320)->max_at_once = 9; },
     [](const Level& r) { EXPECT_EQ(r.trigger_points[0].x, FREE_TRIGGER_X); },
     {"trigger point at x 320 (slot 0): ours removed it, theirs changed at most at once 3 -> 9"}},
    {"things added and removed on both sides",
     [](Level& l) {
       add_thing(l, 1000, 5);
       // Both sides remove the thing at x 100, which must count once.
       remove_thing(l, 1);
     },
     [](Level& l) {
       add_thing(l, 2000, 4);
       remove_thing(l, 1);
       // Indexes close up after a removal. With the thing at 100 gone, index 3 is the former fifth
       // thing, at x 280.
       remove_thing(l, 3);
     },
     [](const Level& r) {
       // Five things, less the two removed, plus the two added.
       EXPECT_EQ(r.thing_count, 5);
       EXPECT_EQ(things_at(r, 1000), 1);
       EXPECT_EQ(things_at(r, 2000), 1);
       EXPECT_EQ(things_at(r, 100), 0);
       EXPECT_EQ(things_at(r, 280), 0);
       // The slot behind the last thing has to be empty.
       EXPECT_EQ(r.things[5].x, NOWHERE);
     },
     {}},
    {"a thing changed on each side",
     [](Level& l) { l.things[1].x = 111; },
     [](Level& l) { l.things[3].palette = 7; },
     [](const Level& r) {
       // Each changed thing stays one thing, in its place in the list.
       EXPECT_EQ(r.thing_count, 5);
       // A changed thing must not be taken for one removed and another added, which would leave
       // the thing at 100 beside the one at 111.
       EXPECT_EQ(things_at(r, 100), 0);
       EXPECT_EQ(r.things[1].x, 111);
       EXPECT_EQ(r.things[3].x, 220);
       EXPECT_EQ(r.things[3].palette, 7);
     },
     {}},
    {"the same thing added on both sides",
     [](Level& l) { add_thing(l, 1000, 5); },
     [](Level& l) { add_thing(l, 1000, 5); },
     [](const Level& r) { EXPECT_EQ(things_at(r, 1000), 1); },
     {}},
    {"101 trigger points after merging",
     [](Level& l) {
       // The base has two trigger points, so 2 + 49 + 50 = 101, one over the limit. The merge then
       // gives up on the whole list and keeps that of ours byte for byte.
       for (int i = 0; i < 49; i++) add_trigger_point(l, 1000 + i, 1);
     },
     [](Level& l) {
       for (int i = 0; i < 50; i++) add_trigger_point(l, 2000 + i, 1);
     },
     [](const Level& r) { EXPECT_EQ(std::memcmp(r.trigger_points, ours.trigger_points, sizeof r.trigger_points), 0); },
     {"trigger points: 101 after merging, more than 100; ours kept"}},
    {"100 trigger points after merging",
     [](Level& l) {
       // One less than in the case above: 2 + 48 + 50 = 100 still fits.
       for (int i = 0; i < 48; i++) add_trigger_point(l, 1000 + i, 1);
     },
     [](Level& l) {
       for (int i = 0; i < 50; i++) add_trigger_point(l, 2000 + i, 1);
     },
     [](const Level& r) { EXPECT_NE(r.trigger_points[99].x, FREE_TRIGGER_X); },
     {}},
    {"101 things after merging",
     [](Level& l) {
       // The base has five things, so 5 + 50 + 46 = 101. The whole list of ours is kept, with its
       // 55 things.
       for (int i = 0; i < 50; i++) add_thing(l, 1000 + i, 1);
     },
     [](Level& l) {
       for (int i = 0; i < 46; i++) add_thing(l, 2000 + i, 1);
     },
     [](const Level& r) { EXPECT_EQ(r.thing_count, ours.thing_count); },
     {"things: 101 after merging, more than 100; ours kept"}},
    {"100 things after merging",
     [](Level& l) {
       // 5 + 50 + 45 = 100, exactly the limit.
       for (int i = 0; i < 50; i++) add_thing(l, 1000 + i, 1);
     },
     [](Level& l) {
       for (int i = 0; i < 45; i++) add_thing(l, 2000 + i, 1);
     },
     [](const Level& r) { EXPECT_EQ(r.thing_count, 100); },
     {}},
};

TEST(MapMerge, EachKindOfFieldMergesThreeWays) {
  for (const MergeCase& c : cases) {
    // Rebuilt for each case, since the end of the loop parses a file into base.
    make_rich_level(base);
    // Sorted before the copies are made, so all three levels start with the same trigger point in
    // the same slot. The messages name slots of this order. The last argument is the index of the
    // last slot, not a count.
    sort_trigger_points(base.trigger_points, 0, TRIGGER_POINT_SLOTS - 1);
    std::memcpy(&ours, &base, sizeof base);
    std::memcpy(&theirs, &base, sizeof base);
    c.ours(ours);
    c.theirs(theirs);
    const std::vector<map_tool::MergeConflict> conflicts = map_tool::merge_levels(base, ours, theirs, result);
    std::vector<std::string> texts;
    for (const auto& k : conflicts) texts.push_back(k.text);
    // The whole list is compared, so a missing, extra or reordered conflict fails as well as a
    // wrong text.
    EXPECT_EQ(texts, c.conflicts) << c.name;
    // Must come before the parse below, because some checks compare with base.
    c.check(result);
    // Whatever the merge holds, the map writer writes and the reader takes back.
    const std::vector<uint8_t> file = encode_map(result);
    // base serves only as a place to read into here; the parsed level is not looked at, just the
    // verdict.
    EXPECT_EQ(parse_map(file.data(), file.size(), base), MapDamage::NONE) << c.name;
  }
}

TEST(MapMerge, TheSidesSwappedGiveTheSameMapWithoutConflicts) {
  make_rich_level(base);
  std::memcpy(&ours, &base, sizeof base);
  set_cell(ours, 5, 5, 1);
  // One cell and one thing are changed, so both the tiles and the list of things must come through
  // from either side.
  ours.things[0].x = 41;
  std::memcpy(&theirs, &base, sizeof base);
  // OURS unchanged: the result is THEIRS, byte for byte, and the other way round.
  EXPECT_TRUE(map_tool::merge_levels(base, base, ours, result).empty());
  EXPECT_EQ(encode_map(result), encode_map(ours));
  // theirs is still an exact copy of base, so only ours has changes.
  EXPECT_TRUE(map_tool::merge_levels(base, ours, theirs, result).empty());
  EXPECT_EQ(encode_map(result), encode_map(ours));
}

}  // namespace
}  // namespace grimlot::testing
