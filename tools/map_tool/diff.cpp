// grimlot-map diff: what changed between two maps, in a designer's words.
#include <cstdio>
#include <cstring>

#include "level/map_file.h"
#include "map_tool/game_tables.h"
#include "map_tool/map_json.h"
#include "map_tool/map_tool.h"

namespace grimlot::map_tool {
namespace {

// Compares two map files and prints the differences as lines of text, with an exit status a script
// can test. run_diff checks the arguments, reads both maps into Level structs and passes them as A
// and B through the header, cell, trigger point and thing comparisons in that order. These write
// through say, which counts messages in a shared Report, while the small text helpers turn records
// into words. The exit status rests on comparing the two encoded maps, not on that count.
constexpr const char* DIFF_HELP =
    "Usage: grimlot-map diff A B\n"
    "\n"
    "Prints what changed from map A to map B: names, music and attributes that\n"
    "differ; the number of changed cells with the column ranges per row; trigger\n"
    "points added, removed or changed (matched by their x), with their waves; and\n"
    "things added, removed or changed.\n"
    "\n"
    "Exit status: 0 the maps are identical, 1 they differ, 2 a usage error or a\n"
    "map that cannot be read or is damaged.\n";

// A null name means the number has no table entry; the number is still printed, so the reader can
// see what the map holds.
std::string number_name(int n, const char* name) {
  return std::to_string(n) + (name ? std::string(" ") + name : std::string(" (not in the table)"));
}

// A kind at or past the end of the roster prints as its bare number instead of indexing the table.
std::string kind_text(int kind) { return kind < ENEMY_KINDS ? enemy_roster[kind].name : "KIND " + std::to_string(kind); }
std::string item_text(int type) { return type < ITEM_KINDS ? item_table[type].name : "TYPE " + std::to_string(type); }

std::string enemy_text(const EnemySlot& e) {
  return kind_text(e.kind) + " entrance " + std::to_string(e.entrance) + " difficulty " + std::to_string(e.difficulty) +
         " at (" + std::to_string(e.x) + ", " + std::to_string(e.y) + ", " + std::to_string(e.z) + ")";
}

std::string wave_text(const TriggerPoint& tp) {
  std::string text = "stop scroll " + std::string(tp.stop_scroll ? "yes" : "no") + ", at most " +
                     std::to_string(tp.max_at_once) + " at once, " + std::to_string(tp.enemy_count) + " enemies";
  // The first enemy follows a colon and later ones a semicolon; with no enemies the text simply
  // ends after "0 enemies".
  for (int e = 0; e < tp.enemy_count; e++) text += (e ? "; " : ": ") + enemy_text(tp.enemies[e]);
  return text;
}

std::string thing_text(const Thing& t) {
  std::string text = item_text(t.type) + " at (" + std::to_string(t.x) + ", " + std::to_string(t.y) + ", " +
                     std::to_string(t.z) + "), palette " + std::to_string(t.palette);
  if (is_container(t.type)) text += ", contains " + item_text(t.contents);
  return text;
}

// Leaves x out, because the caller has already paired the points by it. Enemies are compared slot
// by slot, so the same enemies in another order count as a changed wave.
bool same_wave(const TriggerPoint& a, const TriggerPoint& b) {
  if (a.stop_scroll != b.stop_scroll || a.max_at_once != b.max_at_once || a.enemy_count != b.enemy_count) return false;
  // The counts are known to be equal here, so a's count bounds both arrays.
  for (int e = 0; e < a.enemy_count; e++)
    if (!same_enemy(a.enemies[e], b.enemies[e])) return false;
  return true;
}

bool same_thing(const Thing& a, const Thing& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z && a.type == b.type && a.palette == b.palette && a.contents == b.contents;
}

struct Report {
  // Messages, not printed lines: a changed trigger point spans two lines of output but adds one.
  // run_diff only asks whether it is zero.
  int lines;
};

void say(Report& r, const std::string& text) {
  std::printf("%s\n", text.c_str());
  r.lines++;
}

void diff_header(const Level& a, const Level& b, Report& r) {
  if (a.rows != b.rows || a.length != b.length)
    say(r, "size: " + std::to_string(a.rows) + " rows of " + std::to_string(a.length) + " blocks -> " +
          std::to_string(b.rows) + " rows of " + std::to_string(b.length) + " blocks");
  const struct {
    const char* what;
    const char* a;
    const char* b;
  } names[] = {{"tile set", a.tile_set_name, b.tile_set_name},
               {"next scene", a.next_scene_name, b.next_scene_name},
               {"background", a.background_name, b.background_name}};
  // Names are compared in the same JSON form that is printed, so a reported line shows two
  // different texts.
  for (const auto& n : names)
    if (name_to_json(n.a) != name_to_json(n.b))
      say(r, std::string(n.what) + ": " + name_to_json(n.a) + " -> " + name_to_json(n.b));
  if (a.music != b.music) {
    // Null for a number past the table, which number_name turns into words.
    auto title = [](int m) { return m < MUSIC_COUNT ? music_names[m] : nullptr; };
    say(r, "music: " + number_name(a.music, title(a.music)) + " -> " + number_name(b.music, title(b.music)));
  }
  // The table holds pointers to Level members, so a field added there is compared and printed
  // without a change here.
  for (const AttributeField& f : attribute_fields)
    if (a.*f.field != b.*f.field)
      say(r, std::string(f.label) + ": " + std::to_string(a.*f.field) + " -> " + std::to_string(b.*f.field));
}

// Cells compared where both levels have them; a change of size is reported above.
void diff_cells(const Level& a, const Level& b, Report& r) {
  const int rows = std::min(a.rows, b.rows);
  const int length = std::min(a.length, b.length);
  int changed = 0;
  // Row lines are held back because the heading printed before them needs the total of all rows.
  std::vector<std::string> lines;
  for (int row = 0; row < rows; row++) {
    std::string ranges;
    for (int c = 0; c < length;) {
      // Cells are stored row by row, so each map needs its own length as the stride. With lengths
      // 100 and 120, row 2 column 5 is index 205 in A and 245 in B.
      if (a.tiles[row * a.length + c] == b.tiles[row * b.length + c]) {
        c++;
        continue;
      }
      // Takes a whole run of differing cells, leaving c one past its end. Differences at columns
      // 4, 5, 6 and 9 print as "4-6, 9" and add 4 to the count.
      const int first = c;
      while (c < length && a.tiles[row * a.length + c] != b.tiles[row * b.length + c]) c++;
      changed += c - first;
      ranges += (ranges.empty() ? "" : ", ") + std::to_string(first) +
                (c - 1 > first ? "-" + std::to_string(c - 1) : std::string());
    }
    if (!ranges.empty()) lines.push_back("  row " + std::to_string(row) + ": columns " + ranges);
  }
  if (changed == 0) return;
  say(r, std::to_string(changed) + " cell" + (changed == 1 ? "" : "s") + " changed:");
  for (const std::string& line : lines) say(r, line);
}

// Trigger points in use are matched by their x, in slot order among equal x.
void diff_trigger_points(const Level& a, const Level& b, Report& r) {
  // Marks points of B already paired, so each is used once. If A has two points at x 300 and B has
  // one, A's first is paired and its second is reported as removed.
  bool b_matched[TRIGGER_POINT_SLOTS] = {};
  for (int i = 0; i < TRIGGER_POINT_SLOTS; i++) {
    const TriggerPoint& p = a.trigger_points[i];
    if (p.x == FREE_TRIGGER_X) continue;
    // A point moved to an x with no unpaired partner finds no match, so it shows as one removed
    // and one added.
    int match = -1;
    for (int j = 0; j < TRIGGER_POINT_SLOTS && match < 0; j++)
      if (!b_matched[j] && b.trigger_points[j].x == p.x) match = j;
    if (match < 0) {
      say(r, "trigger point removed at x " + std::to_string(p.x) + ": " + wave_text(p));
      continue;
    }
    b_matched[match] = true;
    const TriggerPoint& q = b.trigger_points[match];
    if (!same_wave(p, q))
      say(r, "trigger point changed at x " + std::to_string(p.x) + ": " + wave_text(p) + "\n    -> " + wave_text(q));
  }
  for (int j = 0; j < TRIGGER_POINT_SLOTS; j++) {
    const TriggerPoint& q = b.trigger_points[j];
    if (q.x != FREE_TRIGGER_X && !b_matched[j])
      say(r, "trigger point added at x " + std::to_string(q.x) + ": " + wave_text(q));
  }
}

// Things in use: identical records match first; a remaining thing of B of
// the same type as a remaining thing of A, nearest along the level, is that
// thing changed; the rest are added or removed.
void diff_things(const Level& a, const Level& b, Report& r) {
  bool a_done[THING_SLOTS] = {};
  bool b_done[THING_SLOTS] = {};
  // Exact pairs are taken out over the whole list before any nearest match, or a changed thing
  // could claim the partner of an unchanged one. Slot numbers play no part.
  for (int i = 0; i < a.thing_count; i++)
    for (int j = 0; j < b.thing_count && !a_done[i]; j++)
      if (!b_done[j] && same_thing(a.things[i], b.things[j])) a_done[i] = b_done[j] = true;
  for (int i = 0; i < a.thing_count; i++) {
    if (a_done[i]) continue;
    int best = -1;
    for (int j = 0; j < b.thing_count; j++) {
      if (b_done[j] || b.things[j].type != a.things[i].type) continue;
      // The strict comparison keeps the lower slot of B on a tie. For a thing at x 100 and
      // candidates at 130 and 90, the distances are 30 and 10, so 90 is taken and 130 stays free
      // for a later thing of A.
      if (best < 0 || std::abs(b.things[j].x - a.things[i].x) < std::abs(b.things[best].x - a.things[i].x)) best = j;
    }
    if (best < 0) {
      say(r, "thing removed: " + thing_text(a.things[i]));
      continue;
    }
    // Claimed at once, so things in A's earlier slots choose first and the final loop does not
    // report this one as added.
    a_done[i] = b_done[best] = true;
    say(r, "thing changed: " + thing_text(a.things[i]) + " -> " + thing_text(b.things[best]));
  }
  for (int j = 0; j < b.thing_count; j++)
    if (!b_done[j]) say(r, "thing added: " + thing_text(b.things[j]));
}

}  // namespace

int run_diff(const std::vector<std::string>& args) {
  if (wants_help(args)) {
    std::fputs(DIFF_HELP, stdout);
    return EXIT_OK;
  }
  std::vector<std::string> maps;
  for (const std::string& a : args) {
    // A lone "-" is not an option and is kept as a map name.
    if (a.size() > 1 && a[0] == '-') return usage_error("diff", "unknown option '" + a + "'");
    maps.push_back(a);
  }
  if (maps.size() != 2) return usage_error("diff", "two maps are needed");

  // Static storage keeps both levels off the stack; the references and name pointers used below
  // point into it.
  static Level levels[2];
  for (int i = 0; i < 2; i++) {
    std::string problem;
    // Reading stops at the first map that fails, before any comparison is printed, and returns the
    // usage status rather than the one for differing maps.
    if (read_map_path(maps[i], levels[i], &problem) != MapRead::OK) {
      say_error(maps[i] + ": " + problem);
      return EXIT_USAGE;
    }
  }
  const Level& a = levels[0];
  const Level& b = levels[1];
  Report r{0};
  diff_header(a, b, r);
  diff_cells(a, b, r);
  diff_trigger_points(a, b, r);
  diff_things(a, b, r);
  // Maps the writer would write alike are identical, whatever their free slots hold.
  const bool identical = encode_map(a) == encode_map(b);
  if (!identical && r.lines == 0)
    say(r, "the maps differ only in data the game does not use (free trigger point slots, enemies beyond a wave, "
          "things beyond the count, bytes after a name's end)");
  std::fflush(stdout);
  return identical ? EXIT_OK : EXIT_PROBLEM;
}

}  // namespace grimlot::map_tool
