// The level's problems as check and the editor's list find them: what each
// says and where it lies; an enemy outside the walkable band is one unless
// its entrance brings it in from that side.
#include "level/level_problems.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/game_tables.h"
#include "level/level.h"
#include "support/fixtures.h"

namespace grimlot::testing {
namespace {

std::string name_as_is(const char* name) { return name; }

constexpr int STANDING = 0;
constexpr int JUMPING = 1;
constexpr int WALK_DOWN = 3;
constexpr int WALK_UP = 4;
constexpr int DROP = 6;
constexpr int LEANING = 7;
constexpr int TRIGGER_X = 320;

class LevelProblemsTest : public LevelFolderTest {
 protected:
  std::vector<LevelProblem> problems() { return level_problems(level, name_as_is); }
};

TEST_F(LevelProblemsTest, AnEnemyOutsideTheBandIsAProblemUnlessItsEntranceBringsItFromThere) {
  struct Case {
    int entrance;
    int z;
    bool warned;
  } cases[] = {
      {STANDING, 120, true},     {STANDING, 127, true},   {STANDING, 128, false},
      {STANDING, 163, false},    {STANDING, 199, false},  {STANDING, 200, true},
      {STANDING, NOWHERE, true}, {WALK_DOWN, 100, false}, {WALK_DOWN, 127, false},
      {WALK_DOWN, 150, false},   {WALK_DOWN, 230, true},  {WALK_UP, 230, false},
      {WALK_UP, 200, false},     {WALK_UP, 100, true},    {JUMPING, 120, true},
      {DROP, 120, true},         {LEANING, 120, true},    {ENTRANCE_COUNT - 1, 250, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.entrance) + " at z " + std::to_string(c.z));
    reset_trigger_points();
    TriggerPoint& tp = level.trigger_points[4];
    tp.x = TRIGGER_X;
    tp.enemy_count = 3;
    tp.enemies[2] = EnemySlot{5, static_cast<uint8_t>(c.entrance), 0, 40, 0, static_cast<int16_t>(c.z)};
    const std::vector<LevelProblem> found = problems();
    ASSERT_EQ(found.size(), c.warned ? 1u : 0u);
    if (!c.warned) continue;
    EXPECT_EQ(found[0].text, "trigger point 4, enemy 2: z " + std::to_string(c.z) +
                                 " lies outside the depth band 128..199 and a " + entrance_short_names[c.entrance] +
                                 " enemy does not come in from there");
    EXPECT_EQ(found[0].place, ProblemPlace::TRIGGER_POINT);
    EXPECT_EQ(found[0].index, 4);
    EXPECT_EQ(found[0].enemy, 2);
    EXPECT_EQ(found[0].x, TRIGGER_X);
  }
}

// An entrance outside the table is said as such; where it would bring the
// enemy from is not known, so the band is not judged. Entries behind the
// wave's count are not the game's.
TEST_F(LevelProblemsTest, AnUnknownEntranceAndEntriesBehindTheWaveAreNotJudgedByTheBand) {
  TriggerPoint& tp = level.trigger_points[0];
  tp.x = TRIGGER_X;
  tp.enemy_count = 1;
  tp.enemies[0] = EnemySlot{0, ENTRANCE_COUNT, 0, 0, 0, 50};
  tp.enemies[1] = EnemySlot{0, STANDING, 0, 0, 0, 50};
  const std::vector<LevelProblem> found = problems();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].text, "trigger point 0, enemy 0: entrance 13 is not an entrance type (0..12)");
}

// Each problem knows where it lies: the whole level, a trigger point
// (without an enemy for the point's own), or a thing at its x.
TEST_F(LevelProblemsTest, EachProblemSaysWhereItLies) {
  level.music = MUSIC_COUNT;
  level.trigger_points[7].x = 100 * BLOCK_SIZE - GAME_SCREEN_WIDTH + 1;
  level.thing_count = 2;
  level.things[0] = Thing{200, 0, 150, 1, 0, 0};
  level.things[1] = Thing{900, 0, 100, 1, 0, 0};
  std::snprintf(level.next_scene_name, NAME_BYTES, "%s", "NEXT.MAP");
  const std::vector<LevelProblem> found = problems();
  ASSERT_EQ(found.size(), 4u);
  EXPECT_EQ(found[0].text, "music 9 is not a music track (0..8)");
  EXPECT_EQ(found[0].place, ProblemPlace::LEVEL);
  EXPECT_EQ(found[1].text, "trigger point 7 at x 1281 lies beyond the last scroll position 1280");
  EXPECT_EQ(found[1].place, ProblemPlace::TRIGGER_POINT);
  EXPECT_EQ(found[1].index, 7);
  EXPECT_EQ(found[1].enemy, -1);
  EXPECT_EQ(found[1].x, 1281);
  EXPECT_EQ(found[2].text, "thing 1: at (900, 0, 100) lies outside the level (x 0..1599, z 128..199)");
  EXPECT_EQ(found[2].place, ProblemPlace::THING);
  EXPECT_EQ(found[2].index, 1);
  EXPECT_EQ(found[2].x, 900);
  EXPECT_EQ(found[3].text, "next scene \"NEXT.MAP\" is not in the map's folder");
  EXPECT_EQ(found[3].place, ProblemPlace::LEVEL);
}

// A placement by click keeps z within the band; a band whose ends are the
// wrong way round holds it at its top end.
TEST(DepthBand, AClickedDepthIsHeldWithinTheBand) {
  static Level lvl;
  const struct {
    int top, bottom, z, held;
    bool inside;
  } cases[] = {
      {128, 199, 120, 128, false}, {128, 199, 128, 128, true},  {128, 199, 170, 170, true},
      {128, 199, 199, 199, true},  {128, 199, 250, 199, false}, {180, 150, 160, 180, false},
  };
  for (const auto& c : cases) {
    lvl.top_end_z = c.top;
    lvl.bottom_end_z = c.bottom;
    EXPECT_EQ(within_depth_band(lvl, c.z), c.held) << c.z;
    EXPECT_EQ(in_depth_band(lvl, c.z), c.inside) << c.z;
  }
}

}  // namespace
}  // namespace grimlot::testing
