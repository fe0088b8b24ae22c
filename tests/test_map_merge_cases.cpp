// The merges where work was once lost or doubled without a word: resizes,
// things and trigger points moved, changed and removed on both sides. Each
// is a row of a three-way table with the result expected field by field;
// the same rows then go through real git (merge, rebase, cherry-pick) with
// the driver that grimlot-map git-setup installs.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "level/map_file.h"
#include "map_tool/engine/map_merge.h"
#include "map_tool/engine/map_words.h"
#include "support/fixtures.h"
#include "support/git_shell.h"
#include "support/level_samples.h"
#include "support/merge_sides.h"

namespace grimlot::testing {
namespace {

namespace fs = std::filesystem;
using Change = std::function<void(Level&)>;

// Applies two sets of edits to copies of one base level, merges them with map_tool::merge_levels
// and compares the merged level and the conflict texts with what each row of a table spells out.
// make_base builds the common level, make_sides runs a row's two edits on copies of it, and the
// row's check reads the result. The tests share four file-scope levels, so a test must fill the
// ones it uses before it merges. The last test commits the same rows as maps and expects git to
// leave the bytes, and as many report lines, as the direct call gave.
constexpr int BASE_LENGTH = 40;
// Tile of the columns that make_base adds. The rich level is 25 columns wide, so columns 25 to 39
// hold 9, which is why the conflict texts for columns 33 to 35 say "base 9".
constexpr int BASE_FILL = 9;

// The rich level 40 blocks long, with trigger points at 320, 480 and 65535
// and five things, the third a DRUM at (160, -6, 132).
void make_base(Level& l) {
  make_rich_level(l);
  resize(l, BASE_LENGTH, BASE_FILL);
  // Its three enemies stand at x 0, 10 and 20. The rows that drop or delete an enemy use these
  // positions to tell which one is left.
  add_trigger_point(l, 480, 3);
}

// The point is looked up by its x and the pointer is used at once, so `from` must be the x of a
// point the level has.
void move_trigger_point(Level& l, int from, int to) {
  trigger_at(l, from)->x = to;
  // Slots are kept in order of x and both bounds are inclusive. Moving 480 to 300 puts that wave
  // ahead of the one at 320, so the slot numbers of both change.
  sort_trigger_points(l.trigger_points, 0, TRIGGER_POINT_SLOTS - 1);
}

void remove_trigger_point(Level& l, int x) {
  // The slot is emptied where it stands, so the sort has to follow or a gap would stay between the
  // points in use.
  free_trigger_point(*trigger_at(l, x));
  sort_trigger_points(l.trigger_points, 0, TRIGGER_POINT_SLOTS - 1);
}

// Counts instead of looking up, so that a wave the merge has doubled shows as 2.
int trigger_at_x(const Level& l, int x) {
  int n = 0;
  for (const TriggerPoint& tp : l.trigger_points) n += tp.x == x;
  return n;
}

// The words of an enemy of the base's wave at 480.
std::string wave_enemy(int kind, int x) {
  // Entrance 2, difficulty 0, y 0 and z 150 are what the added wave's enemies share, so a row
  // names just kind and x: wave_enemy(1, 20) is the third enemy of the base's wave.
  return map_tool::enemy_words(EnemySlot{static_cast<uint8_t>(kind), 2, 0, static_cast<int16_t>(x), 0, 150});
}

// The editor's Del on a wave's enemy: the rest move up.
void delete_enemy(TriggerPoint& tp, int index) {
  // Stops one short of the count, so no entry past the last enemy is read. With enemies at x 0,
  // 10, 20 and index 0 the array becomes 10, 20, 20 and the count 2; the third entry is left over
  // outside the count.
  for (int e = index; e + 1 < tp.enemy_count; e++) tp.enemies[e] = tp.enemies[e + 1];
  tp.enemy_count--;
}

// One row: two edits that start from equal copies of the base, a check of the merged level, and
// the expected conflict texts. The check runs for conflicting rows too, since a conflict still
// leaves a complete level.
struct SidesCase {
  const char* name;
  Change ours;
  Change theirs;
  std::function<void(const Level&)> check;
  // Compared as a whole list, so order counts, and an empty list demands a clean merge.
  std::vector<std::string> conflicts;
};

// Two tests walk this table, and a row's index becomes its map's name in the git test. To read the
// numbers in the texts: a block is 16 wide, so 30 blocks end at x 480, and the last scroll
// position is 320 before that, at x 160.
const SidesCase cases[] = {
    {"both lengthen to one size, each painting its own new cell",
     [](Level& l) {
       resize(l, 50);
       set_cell(l, 5, 42, 7);
     },
     [](Level& l) {
       resize(l, 50);
       set_cell(l, 5, 46, 8);
     },
     [](const Level& r) {
       EXPECT_EQ(r.length, 50);
       EXPECT_EQ(cell_of(r, 5, 42), 7);
       EXPECT_EQ(cell_of(r, 5, 46), 8);
       // Painted by neither side, so it holds what resize puts in when no fill is given. Column 39
       // was there before and keeps the base's tile.
       EXPECT_EQ(cell_of(r, 5, 44), map_tool::EMPTY_TILE);
       EXPECT_EQ(cell_of(r, 5, 39), BASE_FILL);
     },
     {}},
    {"both lengthen and paint one new cell differently",
     [](Level& l) {
       resize(l, 50);
       set_cell(l, 5, 42, 7);
     },
     [](Level& l) {
       resize(l, 50);
       set_cell(l, 5, 42, 8);
     },
     [](const Level& r) {
       EXPECT_EQ(r.length, 50);
       // Column 42 lies past the base's 40 columns, so there is no old tile to show which side
       // changed it. Both did, ours stays, and the text says "base none".
       EXPECT_EQ(cell_of(r, 5, 42), 7);
     },
     {"cell column 42, row 5: base none, ours 7, theirs 8"}},
    {"theirs shortens, ours paints past its new end",
     [](Level& l) { set_cell(l, 5, 35, 7); },
     [](Level& l) { resize(l, 30); },
     [](const Level& r) {
       // Taking the shorter size would drop the cell ours painted at column 35, so the size itself
       // becomes a conflict and the 40 blocks stay.
       EXPECT_EQ(r.length, BASE_LENGTH);
       EXPECT_EQ(cell_of(r, 5, 35), 7);
       EXPECT_EQ(cell_of(r, 5, 36), BASE_FILL);
     },
     {"size: base 13 rows of 40 blocks, ours 13 rows of 40 blocks, theirs 13 rows of 30 blocks; ours changed what "
      "lies past theirs's new end",
      "cell column 35, row 5, past theirs's new end: base 9, ours 7, theirs none"}},
    {"ours shortens, theirs paints inside and past ours's new end",
     [](Level& l) { resize(l, 30); },
     [](Level& l) {
       // Column 3 is inside the 30 blocks that ours keeps and merges without a word. The block at
       // columns 33 to 35 has no place left in the result, and its six cells are reported as one
       // rectangle.
       set_cell(l, 5, 3, 8);
       for (int row = 5; row < 7; row++)
         for (int column = 33; column < 36; column++) set_cell(l, row, column, 7);
     },
     [](const Level& r) {
       EXPECT_EQ(r.length, 30);
       EXPECT_EQ(cell_of(r, 5, 3), 8);
     },
     {"cells columns 33 to 35, rows 5 to 6, past ours's new end: base 9, ours none, theirs 7"}},
    {"theirs shortens, ours places a trigger point and a thing past its new end",
     [](Level& l) {
       // The base's own points at 320 and 480 are also beyond scroll position 160, but ours did
       // not change them, so the report names just the new one.
       add_trigger_point(l, 560, 1);
       add_thing(l, 600, 3);
     },
     [](Level& l) { resize(l, 30); },
     [](const Level& r) {
       EXPECT_EQ(r.length, BASE_LENGTH);
       // Slot 2, behind 320 and 480, which is the slot the conflict text gives.
       EXPECT_EQ(r.trigger_points[2].x, 560);
       EXPECT_EQ(r.trigger_points[2].enemy_count, 1);
       EXPECT_EQ(things_at(r, 600), 1);
     },
     {"size: base 13 rows of 40 blocks, ours 13 rows of 40 blocks, theirs 13 rows of 30 blocks; ours changed what "
      "lies past theirs's new end",
      "trigger point at x 560 (slot 2): ours added it beyond the last scroll position of theirs's new end (x 160); "
      "ours's size kept",
      "thing DRUM at (600, 0, 150): ours added it past theirs's new end (x 480); ours's size kept"}},
    {"ours shortens, theirs adds a thing past ours's new end and moves another there",
     [](Level& l) { resize(l, 30); },
     [](Level& l) {
       add_thing(l, 600, 3);
       // Moves an item from x 40, inside the shorter level, to one past its end at 480. The merge
       // must refuse the move without losing the item, so it stays at 40.
       l.things[0].x = 500;
     },
     [](const Level& r) {
       EXPECT_EQ(r.length, 30);
       EXPECT_EQ(r.thing_count, 5);
       EXPECT_EQ(things_at(r, 600), 0);
       EXPECT_EQ(r.things[0].x, 40);
     },
     {"thing RANDOM ITEM at (40, 0, 130): theirs moved it to x 500, past ours's new end (x 480); ours kept",
      "thing DRUM at (600, 0, 150): theirs added it past ours's new end (x 480); ours kept"}},
    {"ours moves a thing, theirs recolours it",
     [](Level& l) { l.things[2].x = 200; },
     [](Level& l) { l.things[2].palette = 9; },
     [](const Level& r) {
       EXPECT_EQ(r.thing_count, 5);
       // The two edits touch different fields of one thing, so both land on it. It has to be
       // recognised as the same thing although its place differs between the sides.
       EXPECT_EQ(r.things[2].x, 200);
       EXPECT_EQ(r.things[2].palette, 9);
       EXPECT_EQ(r.things[2].type, 3);
       EXPECT_EQ(r.things[2].contents, 6);
     },
     {}},
    {"both move a thing to different places",
     [](Level& l) { l.things[2].x = 200; },
     [](Level& l) { l.things[2].x = 210; },
     [](const Level& r) {
       EXPECT_EQ(r.thing_count, 5);
       EXPECT_EQ(r.things[2].x, 200);
       // The place that lost must be empty, or the one drum would have become two.
       EXPECT_EQ(things_at(r, 210), 0);
     },
     {"thing DRUM at (160, -6, 132): x: base 160, ours 200, theirs 210"}},
    {"ours removes a thing, theirs moves it",
     [](Level& l) { remove_thing(l, 2); },
     [](Level& l) { l.things[2].x = 210; },
     [](const Level& r) {
       EXPECT_EQ(r.thing_count, 4);
       EXPECT_EQ(things_at(r, 210), 0);
       EXPECT_EQ(things_at(r, 160), 0);
       // With the drum gone the things after it move up: the fourth, at 40 + 3 * 60 = 220, is now
       // at index 2.
       EXPECT_EQ(r.things[2].x, 220);
     },
     {"thing DRUM at (160, -6, 132): ours removed it, theirs changed x 160 -> 210"}},
    {"both change a thing's type differently",
     [](Level& l) { l.things[2].type = 4; },
     [](Level& l) { l.things[2].type = 5; },
     [](const Level& r) {
       EXPECT_EQ(r.thing_count, 5);
       EXPECT_EQ(r.things[2].type, 4);
       EXPECT_EQ(r.things[2].x, 160);
     },
     {"thing DRUM at (160, -6, 132): type: base DRUM, ours SANDWICH, theirs GEM"}},
    {"both move a trigger point to different x",
     [](Level& l) { move_trigger_point(l, 480, 500); },
     [](Level& l) { move_trigger_point(l, 480, 520); },
     [](const Level& r) {
       EXPECT_EQ(trigger_points_in_use(r), 3);
       EXPECT_EQ(r.trigger_points[1].x, 500);
       EXPECT_EQ(r.trigger_points[1].enemy_count, 3);
       EXPECT_EQ(r.trigger_points[99].x, 65535);
     },
     {"trigger point at x 480 (slot 1): x: base 480, ours 500, theirs 520"}},
    {"ours moves a trigger point, theirs removes it",
     [](Level& l) { move_trigger_point(l, 480, 500); },
     [](Level& l) { remove_trigger_point(l, 480); },
     [](const Level& r) {
       // Still three: a removal does not win over a wave the other side has changed.
       EXPECT_EQ(trigger_points_in_use(r), 3);
       EXPECT_EQ(r.trigger_points[1].x, 500);
     },
     {"trigger point at x 480 (slot 1): theirs removed it, ours changed x 480 -> 500"}},
    {"both change one wave in different fields",
     [](Level& l) { trigger_at(l, 480)->stop_scroll = 1; },
     [](Level& l) {
       trigger_at(l, 480)->max_at_once = 7;
       trigger_at(l, 480)->enemies[2].kind = 9;
     },
     [](const Level& r) {
       // Edits to separate fields of one wave combine, including one inside its list of enemies.
       EXPECT_EQ(trigger_points_in_use(r), 3);
       const TriggerPoint& tp = r.trigger_points[1];
       EXPECT_EQ(tp.x, 480);
       EXPECT_EQ(tp.stop_scroll, 1);
       EXPECT_EQ(tp.max_at_once, 7);
       EXPECT_EQ(tp.enemies[2].kind, 9);
     },
     {}},
    {"theirs moves a wave, ours changes one of its enemies",
     [](Level& l) { trigger_at(l, 480)->enemies[0].difficulty = 2; },
     [](Level& l) { move_trigger_point(l, 480, 490); },
     [](const Level& r) {
       EXPECT_EQ(trigger_points_in_use(r), 3);
       EXPECT_EQ(r.trigger_points[1].x, 490);
       // The enemy edited at 480 has to follow its wave to 490.
       EXPECT_EQ(r.trigger_points[1].enemies[0].difficulty, 2);
     },
     {}},
    {"ours recolours a drum, theirs moves it and puts another thing where it stood",
     [](Level& l) { l.things[2].palette = 3; },
     [](Level& l) {
       l.things[2].x = 190;
       // The fields are x, y, z, type, palette, contents. The newcomer takes the drum's exact
       // place but is type 5, a GEM, so place alone must not decide which thing ours recoloured.
       l.things[l.thing_count++] = Thing{160, -6, 132, 5, 0, 0};
     },
     [](const Level& r) {
       EXPECT_EQ(r.thing_count, 6);
       EXPECT_EQ(r.things[2].x, 190) << "the drum moved, recoloured; a GEM is no drum";
       EXPECT_EQ(r.things[2].palette, 3);
       EXPECT_EQ(r.things[5].type, 5);
       EXPECT_EQ(r.things[5].palette, 0);
     },
     {}},
    {"ours recolours a drum, theirs moves it and puts a drum of another colour where it stood",
     [](Level& l) { l.things[2].palette = 3; },
     [](Level& l) {
       l.things[2].x = 190;
       // Now the newcomer is a drum with the same contents. Either this one or the one at 190 may
       // be the base's drum, so the merge cannot tell where ours's new colour belongs.
       l.things[l.thing_count++] = Thing{160, -6, 132, 3, 9, 6};
     },
     [](const Level& r) {
       // Neither of theirs's two drums is added. Ours's single drum stays and the report names
       // both candidates.
       EXPECT_EQ(r.thing_count, 5);
       EXPECT_EQ(r.things[2].palette, 3);
       EXPECT_EQ(things_at(r, 160), 1);
       EXPECT_EQ(things_at(r, 190), 0);
     },
     {"thing DRUM at (160, -6, 132): theirs removed it or made it thing DRUM at (190, -6, 132) or thing DRUM at "
      "(160, -6, 132); ours changed palette 80 -> 3; ours kept"}},
    {"ours changes a wave, theirs removes it and moves another wave to its x",
     [](Level& l) { trigger_at(l, 480)->max_at_once = 5; },
     [](Level& l) {
       // The removal has to come first. After the move two points would share x 480, and a lookup
       // by x could find the wrong one.
       remove_trigger_point(l, 480);
       move_trigger_point(l, 320, 480);
     },
     [](const Level& r) {
       EXPECT_EQ(trigger_points_in_use(r), 3);
       // Theirs's move of this wave to 480 is dropped because ours's changed wave holds that x, so
       // it stays at 320. The slot 0 in the second text is the slot this wave has in the base.
       EXPECT_EQ(r.trigger_points[0].x, 320);
       EXPECT_EQ(r.trigger_points[1].x, 480);
       EXPECT_EQ(r.trigger_points[1].max_at_once, 5);
       EXPECT_EQ(r.trigger_points[1].enemy_count, 3);
     },
     {"trigger point at x 480 (slot 1): theirs removed it, ours changed at most at once 0 -> 5",
      "trigger point at x 480 (slot 0): theirs put a wave (stop scroll yes, at most 3 at once, 2 enemies) where ours "
      "has a wave (stop scroll no, at most 5 at once, 3 enemies); ours kept"}},
    {"ours lowers a wave's count, theirs changes the enemy it drops",
     [](Level& l) { trigger_at(l, 480)->enemy_count = 2; },
     [](Level& l) { trigger_at(l, 480)->enemies[2].kind = 9; },
     [](const Level& r) {
       // Ours's count stands, so the enemy theirs changed is not in the result; the conflict text
       // is what keeps that edit from vanishing unseen.
       EXPECT_EQ(r.trigger_points[1].enemy_count, 2);
       EXPECT_EQ(r.trigger_points[1].enemies[1].x, 10);
     },
     {"trigger point at x 480 (slot 1): enemy 2: base " + wave_enemy(1, 20) + ", ours none, theirs " +
      wave_enemy(9, 20)}},
    {"ours drops a wave's last enemy, theirs deletes its first as Del does",
     [](Level& l) { trigger_at(l, 480)->enemy_count = 2; },
     [](Level& l) { delete_enemy(*trigger_at(l, 480), 0); },
     [](const Level& r) {
       // Ours has the enemies at x 0 and 10, theirs those at 10 and 20. Both removals apply, which
       // leaves the one at 10.
       EXPECT_EQ(r.trigger_points[1].enemy_count, 1);
       EXPECT_EQ(r.trigger_points[1].enemies[0].x, 10);
     },
     {}},
    {"theirs shortens, ours adds a wave the shorter level never scrolls to",
     [](Level& l) { add_trigger_point(l, 400, 1); },
     [](Level& l) { resize(l, 30); },
     [](const Level& r) {
       // x 400 is inside the 30 blocks, which end at 480, but past the last scroll position at
       // 160. The size is therefore kept for a wave even where its x still has cells.
       EXPECT_EQ(r.length, BASE_LENGTH);
       EXPECT_EQ(trigger_at_x(r, 400), 1);
     },
     {"size: base 13 rows of 40 blocks, ours 13 rows of 40 blocks, theirs 13 rows of 30 blocks; ours changed what "
      "lies past theirs's new end",
      "trigger point at x 400 (slot 1): ours added it beyond the last scroll position of theirs's new end (x 160); "
      "ours's size kept"}},
    {"both add a thing at one place, differently",
     [](Level& l) { l.things[l.thing_count++] = Thing{300, 0, 150, 5, 1, 0}; },
     [](Level& l) { l.things[l.thing_count++] = Thing{300, 0, 150, 5, 2, 0}; },
     [](const Level& r) {
       EXPECT_EQ(r.thing_count, 6);
       // Two new things at one place count as one thing added twice, so the result has one of them
       // and not a stack of two.
       EXPECT_EQ(things_at(r, 300), 1);
       EXPECT_EQ(r.things[5].palette, 1);
     },
     {"thing GEM at (300, 0, 150): theirs put GEM at (300, 0, 150), palette 2 where ours has GEM at (300, 0, 150), "
      "palette 1; ours kept"}},
    {"ours adds a wave, theirs moves another to its x",
     [](Level& l) { add_trigger_point(l, 300, 1); },
     [](Level& l) { move_trigger_point(l, 320, 300); },
     [](const Level& r) {
       // The base's three points and the one ours added. The wave theirs moved stays at 320, since
       // ours already has a wave at 300.
       EXPECT_EQ(trigger_points_in_use(r), 4);
       EXPECT_EQ(trigger_at_x(r, 300), 1);
       EXPECT_EQ(trigger_at_x(r, 320), 1);
     },
     {"trigger point at x 300 (slot 0): theirs put a wave (stop scroll yes, at most 3 at once, 2 enemies) where ours "
      "has a wave (stop scroll no, at most 0 at once, 1 enemies); ours kept"}},
    {"both move different waves to one x",
     [](Level& l) { move_trigger_point(l, 320, 300); },
     [](Level& l) { move_trigger_point(l, 480, 300); },
     [](const Level& r) {
       // Ours's layout as a whole: the wave from 320 is at 300 and the other stays at 480. The
       // text says slot 1 because that is the base's slot of the wave theirs moved.
       EXPECT_EQ(trigger_points_in_use(r), 3);
       EXPECT_EQ(trigger_at_x(r, 300), 1);
       EXPECT_EQ(trigger_at_x(r, 480), 1);
     },
     {"trigger point at x 300 (slot 1): theirs put a wave (stop scroll no, at most 0 at once, 3 enemies) where ours "
      "has a wave (stop scroll yes, at most 3 at once, 2 enemies); ours kept"}},
    {"theirs moves a drum and changes its contents, ours recolours it",
     [](Level& l) { l.things[2].palette = 3; },
     [](Level& l) {
       l.things[2].x = 190;
       l.things[2].contents = 2;
     },
     [](const Level& r) {
       EXPECT_EQ(r.thing_count, 5);
       EXPECT_EQ(r.things[2].palette, 3);
       // A drum with another place and other contents is no longer surely the base's drum. It is
       // not added beside ours's either, which would double it if it is the same one.
       EXPECT_EQ(things_at(r, 190), 0);
     },
     {"thing DRUM at (160, -6, 132): theirs removed it or made it thing DRUM at (190, -6, 132); ours changed "
      "palette 80 -> 3; ours kept"}},
    {"theirs moves a wave and changes it, ours changes it",
     [](Level& l) { trigger_at(l, 480)->stop_scroll = 1; },
     [](Level& l) {
       // The edit comes before the move because the lookup goes by x: once moved, there is no wave
       // at 480 to find.
       trigger_at(l, 480)->max_at_once = 9;
       move_trigger_point(l, 480, 500);
     },
     [](const Level& r) {
       EXPECT_EQ(trigger_points_in_use(r), 3);
       EXPECT_EQ(trigger_at_x(r, 500), 0);
       EXPECT_EQ(r.trigger_points[1].stop_scroll, 1);
     },
     {"trigger point at x 480 (slot 1): theirs removed it or made it trigger point at x 500 (slot 1); ours changed "
      "stop scroll no -> yes; ours kept"}},
    {"a thing recoloured keeps the base order, an added one comes after",
     [](Level& l) { add_thing(l, 300, 1); },
     [](Level& l) {
       l.things[0].palette = 9;
       l.things[4].type = 2;
     },
     [](const Level& r) {
       EXPECT_EQ(r.thing_count, 6);
       EXPECT_EQ(r.things[0].palette, 9);
       EXPECT_EQ(r.things[4].type, 2);
       // The base's order, at x 40, 100, 160, 220 and 280, holds even for things theirs changed.
       for (int i = 0; i < 5; i++) EXPECT_EQ(r.things[i].x, 40 + 60 * i) << i;
       EXPECT_EQ(r.things[5].x, 300);
     },
     {}},
};

// Shared by the tests below. Nothing is cleared between tests, so each test rebuilds the three
// inputs; result is written by merge_levels.
Level base;
Level ours;
Level theirs;
Level result;

void make_sides(const SidesCase& c) {
  make_base(base);
  // A copy of all the bytes, so whatever differs between a side and the base afterwards comes from
  // the row's edits.
  std::memcpy(&ours, &base, sizeof base);
  std::memcpy(&theirs, &base, sizeof base);
  c.ours(ours);
  c.theirs(theirs);
}

std::vector<std::string> texts_of(const std::vector<map_tool::MergeConflict>& conflicts) {
  std::vector<std::string> texts;
  for (const auto& k : conflicts) texts.push_back(k.text);
  return texts;
}

TEST(MapMergeCases, EveryChangeIsKeptOrReported) {
  for (const SidesCase& c : cases) {
    SCOPED_TRACE(c.name);
    make_sides(c);
    // The EXPECT macros let the row go on, so a wrong report does not hide what check finds in the
    // merged level. The trace above names the row.
    EXPECT_EQ(texts_of(map_tool::merge_levels(base, ours, theirs, result)), c.conflicts);
    c.check(result);
    const std::vector<uint8_t> file = encode_map(result);
    // A merged level must encode to a file that parses as undamaged, conflicts or not. base just
    // serves as the parse's target here, which is harmless because make_sides rebuilds it for the
    // next row.
    EXPECT_EQ(parse_map(file.data(), file.size(), base), MapDamage::NONE);
  }
}

TEST(MapMergeCases, AMapBothSidesAddedMergesAgainstAnEmptyLevel) {
  map_tool::make_empty_level(base);
  make_rich_level(ours);
  std::memcpy(&theirs, &ours, sizeof ours);
  EXPECT_TRUE(map_tool::merge_levels(base, ours, theirs, result).empty()) << "added alike: clean";
  EXPECT_EQ(encode_map(result), encode_map(ours));

  set_cell(theirs, 2, 2, 200);
  add_thing(theirs, 300, 1);
  // The new thing at 300 merges cleanly while the cell conflicts. Ours's tile there is that of
  // cell 2 * 25 + 2 = 52, and 52 * 37 % 254 is 146.
  EXPECT_EQ(texts_of(map_tool::merge_levels(base, ours, theirs, result)),
            std::vector<std::string>{"cell column 2, row 2: base none, ours 146, theirs 200"});
  EXPECT_EQ(cell_of(result, 2, 2), 146);
  EXPECT_EQ(result.thing_count, 6);
  EXPECT_EQ(things_at(result, 300), 1);

  std::memcpy(&theirs, &ours, sizeof ours);
  theirs.things[2].palette = 1;
  EXPECT_EQ(map_tool::merge_levels(base, ours, theirs, result).size(), 1u) << "one drum added twice, differently";
  // Without a base to compare with, the two drums are paired by where they stand, so the count
  // stays five.
  EXPECT_EQ(result.thing_count, 5);
  EXPECT_EQ(things_at(result, ours.things[2].x), 1);
  EXPECT_EQ(result.things[2].palette, ours.things[2].palette);
}

TEST(MapMergeCases, AnObjectConflictNamesItsFieldInTheJson) {
  make_base(base);
  std::memcpy(&ours, &base, sizeof base);
  std::memcpy(&theirs, &base, sizeof base);
  // The base's wave has three enemies, at x 0, 10 and 20; ours cuts it to the first and theirs to
  // the first two.
  trigger_at(ours, 480)->enemy_count = 1;
  trigger_at(theirs, 480)->enemy_count = 2;
  ours.things[2].palette = 1;
  theirs.things[2].palette = 2;
  const std::vector<map_tool::MergeConflict> conflicts = map_tool::merge_levels(base, ours, theirs, result);
  ASSERT_EQ(conflicts.size(), 2u);
  // The first enemy is alike on all sides and left out, hence "at" 1. From there the base has two
  // enemies, ours none and theirs one. Trigger points are reported before things.
  EXPECT_EQ(conflicts[0].json, map_tool::Json::parse(R"({"field": "trigger_points", "x": 480, "slot": 1,
      "what": "enemies", "at": 1,
      "base": [{"kind": 1, "entrance": 2, "difficulty": 0, "x": 10, "y": 0, "z": 150},
               {"kind": 1, "entrance": 2, "difficulty": 0, "x": 20, "y": 0, "z": 150}], "ours": [],
      "theirs": [{"kind": 1, "entrance": 2, "difficulty": 0, "x": 10, "y": 0, "z": 150}]})"));
  EXPECT_EQ(conflicts[1].json, map_tool::Json::parse(R"({"field": "things", "type": 3, "x": 160, "y": -6, "z": 132,
      "what": "palette", "base": 80, "ours": 1, "theirs": 2})"));
}

TEST(MapMergeCases, ARepaintedBlockIsOneRectangle) {
  make_base(base);
  std::memcpy(&ours, &base, sizeof base);
  std::memcpy(&theirs, &base, sizeof base);
  for (int row = 2; row < 12; row++)
    for (int column = 10; column < 30; column++) {
      set_cell(ours, row, column, 1);
      // The last cell gets another tile than the rest of theirs, so no single tile can describe
      // the block and the text has to fall back on a count.
      set_cell(theirs, row, column, row == 11 && column == 29 ? 3 : 2);
    }
  const std::vector<map_tool::MergeConflict> conflicts = map_tool::merge_levels(base, ours, theirs, result);
  ASSERT_EQ(conflicts.size(), 1u);
  EXPECT_EQ(conflicts[0].text,
            "cells columns 10 to 29, rows 2 to 11: 200 cells whose tiles differ from cell to cell (--json lists each)");
  EXPECT_EQ(conflicts[0].json["cells"].size(), 200u);
  // Each entry is column, row, base, ours, theirs. This is the last of 20 * 10 cells, and its base
  // tile is 9 because column 29 lies in the filled part.
  EXPECT_EQ(conflicts[0].json["cells"][199], map_tool::Json::parse("[29, 11, 9, 1, 3]"));
  EXPECT_EQ(conflicts[0].width * conflicts[0].height, 200);
}

TEST(MapMergeCases, ABlockEachSidePaintedWithOneTileNamesTheTwoTiles) {
  make_base(base);
  std::memcpy(&ours, &base, sizeof base);
  std::memcpy(&theirs, &base, sizeof base);
  for (int row = 0; row < 2; row++)
    for (int column = 0; column < 4; column++) {
      set_cell(ours, row, column, 7);
      set_cell(theirs, row, column, 9);
    }
  const std::vector<map_tool::MergeConflict> conflicts = map_tool::merge_levels(base, ours, theirs, result);
  ASSERT_EQ(conflicts.size(), 1u);
  // The base's tiles there start 0, 37, 74, 111, so they cannot be named in one number, while each
  // side's can. None of the eight is 7 or 9, so all of them conflict.
  EXPECT_EQ(conflicts[0].text,
            "cells columns 0 to 3, rows 0 to 1: base tiles that differ from cell to cell, ours 7, theirs 9");
  EXPECT_EQ(conflicts[0].json["cells"].size(), 8u) << "the base's tile of each cell";
}

// --- the same through real git ---

std::string map_path(size_t case_index) { return "levels/CASE" + std::to_string(case_index) + ".MAP"; }

// The report's lines that name the map, as git's %P gives it.
int lines_naming(const std::string& out, const std::string& path) {
  int n = 0;
  // The line break, the two spaces and the colon pick out conflict lines; the report's heading,
  // which starts with the program's name, is not counted.
  const std::string line_start = "\n  " + path + ": ";
  for (size_t at = out.find(line_start); at != std::string::npos; at = out.find(line_start, at + 1)) n++;
  return n;
}

// One way to bring the two branches together; the test expects the same files and reports from
// each.
struct GitOperation {
  const char* name;
  const char* run;  // from main, with the side branch committed
};

// In each, ours is main's maps and theirs the side branch's: a rebase of
// side onto main replays side's commit on main.
constexpr GitOperation operations[] = {
    {"merge", "git merge -q --no-edit side"},
    {"rebase", "git checkout -q side && git rebase -q main"},
    {"cherry-pick", "git cherry-pick side"},
};

// Both branches back where they were, whatever the operation left.
constexpr const char* RESET_BRANCHES =
    "{ git merge --abort; git rebase --abort; git cherry-pick --abort; } 2>/dev/null; "
    "git checkout -q -f main && git reset -q --hard ours && git branch -f side theirs";

// Every case is a map of its own in one repository, so one operation
// merges them all, and each report must be told from the others.
TEST(MapMergeCases, RealGitMergesRebasesAndCherryPicksTheSameWay) {
  // The paths below are relative, so the scratch directory has to last until the final read.
  ScratchDir dir;
  const size_t count = sizeof cases / sizeof cases[0];
  std::vector<std::vector<uint8_t>> expected(count);
  std::vector<size_t> conflicts(count);
  ASSERT_EQ(sh("git init -q -b main && grimlot-map git-setup >/dev/null").status, 0);
  fs::create_directories("levels");
  // The order is that of the history: base on main, theirs on side, then ours back on main. Since
  // make_sides refills the shared levels for each row, *side is the wanted version when it is
  // encoded.
  for (const Level* side : {&base, &theirs, &ours}) {
    for (size_t i = 0; i < count; i++) {
      make_sides(cases[i]);
      conflicts[i] = map_tool::merge_levels(base, ours, theirs, result).size();
      expected[i] = encode_map(result);
      write_bytes(map_path(i), encode_map(*side));
    }
    // The tags ours and theirs mark the two branch tips, and RESET_BRANCHES needs them to undo an
    // operation. The later commits use -a, which is enough because the base commit already tracks
    // the maps.
    const char* commit = side == &base     ? "git add -A && git commit -qm base && git checkout -qb side"
                         : side == &theirs ? "git commit -qam theirs && git tag theirs && git checkout -q main"
                                           : "git commit -qam ours && git tag ours";
    ASSERT_EQ(sh(commit).status, 0);
  }
  for (const GitOperation& op : operations) {
    SCOPED_TRACE(op.name);
    const ShellRun r = sh(op.run);
    EXPECT_NE(r.status, 0) << "some cases conflict";
    const std::string status = sh("git status --porcelain").out;
    for (size_t i = 0; i < count; i++) {
      SCOPED_TRACE(cases[i].name);
      // Holds for conflicting maps too: git leaves in the working tree what the driver wrote, and
      // that has to match the direct merge byte for byte.
      EXPECT_EQ(read_bytes(map_path(i)), expected[i]);
      EXPECT_EQ(lines_naming(r.out, map_path(i)), static_cast<int>(conflicts[i])) << r.out;
      // UU is git's mark for a file changed on both sides and not resolved. A map that merged
      // cleanly must not carry it, even though the operation as a whole stopped.
      EXPECT_EQ(status.find("UU " + map_path(i)) != std::string::npos, conflicts[i] > 0) << status;
    }
    // The next operation needs both branches at their tagged commits again, with nothing half
    // done.
    ASSERT_EQ(sh(RESET_BRANCHES).status, 0);
  }
}

}  // namespace
}  // namespace grimlot::testing
