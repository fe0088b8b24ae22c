// grimlot-map diff: what changed between two maps, in a designer's words.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "level/level.h"
#include "map_tool/cli/command_line.h"
#include "map_tool/cli/map_files.h"
#include "map_tool/commands/diff_picture.h"
#include "map_tool/commands/map_tool.h"
#include "map_tool/engine/map_diff.h"
#include "map_tool/engine/map_json.h"
#include "map_tool/engine/map_words.h"

namespace grimlot::map_tool {
namespace {

// Prints how map B differs from map A, one kind of data at a time: header, cells, trigger points,
// things, then the bytes neither map uses. run_diff reads both levels first and passes them
// unchanged to one diff_ function after another, and these print through say. The exit status does
// not depend on the printed lines: it comes from comparing the two levels' whole JSON texts. The
// picture comes last, once the text is out.
constexpr const char* DIFF_HELP =
    "Usage: grimlot-map diff A B [--png OUT.png [--assets DIR] [--waves] [--scale N]\n"
    "                           [--max-width W]]\n"
    "\n"
    "Prints what changed from map A to map B: names (every byte, shown as to-json\n"
    "writes them), music and attributes that differ; the number of changed cells\n"
    "with the column ranges per row; trigger points added, removed, changed or\n"
    "moved to another slot (matched by their x and their waves; the editor numbers\n"
    "them by slot), with only the fields and enemies that changed; things added,\n"
    "removed, changed (only the fields that changed) or reordered, with their\n"
    "numbers; and, field by field in to-json's names, data the game does not use\n"
    "(free trigger point slots, enemies beyond a wave, things beyond the count).\n"
    "\n"
    "Two maps are identical when every byte the reader keeps is the same.\n"
    "\n"
    "  --png OUT.png  also draw the change: each stretch of the level that changed\n"
    "                 (with 3 blocks on each side; stretches close together joined)\n"
    "                 as render draws it, A above and B below, each changed cell\n"
    "                 outlined, the trigger points and things that changed marked\n"
    "                 with their numbers, and a header with the columns, the counts\n"
    "                 and the changes of size, names, music and attributes. A new\n"
    "                 tile set, background, transparency, scroll rate or number of\n"
    "                 rows shows the whole level. Identical maps write no file.\n"
    "  --assets DIR   find the tile sets, backgrounds, grimlots.kff and the font\n"
    "                 kvfonts1.pcx in DIR instead of B's folder\n"
    "  --waves        show the waves in place, as render --waves does\n"
    "  --scale N      every pixel an N x N square, N from 1 to 8 (default 1)\n"
    "  --max-width W  the widest picture, in pixels (default 4096); a longer\n"
    "                 stretch is cut, marked with stripes and said in its label\n"
    "\n"
    "Exit status: 0 the maps are identical, 1 they differ, 2 a usage error, a\n"
    "map that cannot be read or is damaged, a missing asset of the picture, or an\n"
    "output that cannot be written.\n";

// Fewest and most words are both 2, which is what lets run_diff index maps[0] and maps[1] without
// a check of its own.
constexpr CommandSyntax DIFF_SYNTAX("diff", DIFF_OPTIONS, 2, 2, "two maps, A and B");

std::string number(int n) { return "#" + std::to_string(n); }

struct Report {
  int lines;
};

void say(Report& r, const std::string& text) {
  std::printf("%s\n", text.c_str());
  r.lines++;
}

void diff_header(const Level& a, const Level& b, Report& r) {
  for (const std::string& line : header_change_lines(a, b)) say(r, line);
}

// Cells compared where both levels have them; a change of size is reported above.
void diff_cells(const Level& a, const Level& b, Report& r) {
  // Only the rectangle both levels share is walked: lengths 10 and 12 compare columns 0 to 9.
  const int rows = std::min(a.rows, b.rows);
  const int length = std::min(a.length, b.length);
  int changed = 0;
  std::vector<std::string> lines;
  for (int row = 0; row < rows; row++) {
    std::string ranges;
    // The header has no step because each pass moves c itself, past one equal cell or past a whole
    // run of different ones.
    for (int c = 0; c < length;) {
      // Tiles lie row after row, so each level is indexed with its own length. Row 2, column 3 is
      // index 23 in a level 10 long but 27 in one 12 long; one shared stride would compare
      // unrelated cells.
      if (a.tiles[row * a.length + c] == b.tiles[row * b.length + c]) {
        c++;
        continue;
      }
      const int first = c;
      while (c < length && a.tiles[row * a.length + c] != b.tiles[row * b.length + c]) c++;
      // c now stands one past the run. With columns 4, 5, 6 and 9 different, the first run has
      // first 4 and c 7, adds 3 and gives "4-6"; the second adds 1 and gives "9", so the row reads
      // "4-6, 9".
      changed += c - first;
      ranges += (ranges.empty() ? "" : ", ") + std::to_string(first) +
                (c - 1 > first ? "-" + std::to_string(c - 1) : std::string());
    }
    if (!ranges.empty()) lines.push_back("  row " + std::to_string(row) + ": columns " + ranges);
  }
  // The row lines are held back until here because the total has to be printed above them.
  if (changed == 0) return;
  say(r, std::to_string(changed) + " cell" + (changed == 1 ? "" : "s") + " changed:");
  for (const std::string& line : lines) say(r, line);
}

// The editor names a trigger point by its slot, so a move to another slot
// is a change.
void diff_trigger_points(const Level& a, const Level& b, Report& r) {
  // For each slot of A, the slot of B that holds the same trigger point, or a negative number when
  // B has none.
  int matches[TRIGGER_POINT_SLOTS];
  match_trigger_points(a, b, matches);
  // Marks the slots of B paired with one of A. Those in use and still unmarked after the first
  // loop are the added ones.
  bool b_matched[TRIGGER_POINT_SLOTS] = {};
  for (int i = 0; i < TRIGGER_POINT_SLOTS; i++) {
    const TriggerPoint& p = a.trigger_points[i];
    // What is left in a free slot is no trigger point; diff_unused looks at those bytes.
    if (p.x == FREE_TRIGGER_X) continue;
    const int match = matches[i];
    const std::string at = " at x " + std::to_string(p.x);
    if (match < 0) {
      say(r, "trigger point " + number(i) + " removed" + at + ": " + wave_and_enemies_words(p));
      continue;
    }
    b_matched[match] = true;
    const TriggerPoint& q = b.trigger_points[match];
    const std::string slot = "trigger point " + number(i) + (match != i ? " is now " + number(match) : "");
    // x is tested beside same_wave so that a trigger point that merely moved along the level is
    // still reported as changed. The heading gives A's x in either case.
    if (!same_wave(p, q) || p.x != q.x) {
      const std::vector<std::string> lines = wave_change_lines(p, q);
      // lines[0] finishes the heading and may be empty; the others follow indented.
      // wave_change_lines therefore has to return at least one line for every pair that gets here,
      // even when only x differs. A pair in slots 3 and 5 begins "trigger point #3 is now #5 and
      // changed at x".
      say(r, slot + (match != i ? " and" : "") + " changed" + at + ":" + (lines[0].empty() ? "" : " " + lines[0]));
      for (size_t l = 1; l < lines.size(); l++) say(r, "    " + lines[l]);
    } else if (match != i)
      say(r, slot + "," + at);
  }
  for (int j = 0; j < TRIGGER_POINT_SLOTS; j++) {
    const TriggerPoint& q = b.trigger_points[j];
    if (q.x != FREE_TRIGGER_X && !b_matched[j])
      say(r, "trigger point " + number(j) + " added at x " + std::to_string(q.x) + ": " + wave_and_enemies_words(q));
  }
}

// The things are numbered without gaps, so numbers moved by the things
// added and removed before them are said by those lines; only things that
// changed their order are said to have a new number.
void diff_things(const Level& a, const Level& b, Report& r) {
  int match[THING_SLOTS];
  // match gets, for each thing of A, its number in B or a negative number. The entries from
  // a.thing_count up are not read here.
  const bool reordered = match_things(a, b, match);
  // Filled before anything is printed; the last loop takes every thing of B still unmarked as
  // added.
  bool b_done[THING_SLOTS] = {};
  for (int i = 0; i < a.thing_count; i++)
    if (match[i] >= 0) b_done[match[i]] = true;
  for (int i = 0; i < a.thing_count; i++) {
    const int j = match[i];
    if (j < 0) {
      say(r, "thing " + number(i) + " removed: " + thing_words(a.things[i]));
      continue;
    }
    // A different number alone is not enough. If A's thing 0 was removed and thing 1 became 0, j
    // differs from i, but with reordered false nothing is said about the number.
    const bool renumbered = reordered && j != i;
    const std::string thing = "thing " + number(i) + (renumbered ? " is now " + number(j) : "");
    if (!same_thing(a.things[i], b.things[j]))
      say(r, thing + (renumbered ? " and" : "") + " changed, " + thing_words(a.things[i]) + ": " +
                 thing_change_words(a.things[i], b.things[j]));
    else if (renumbered)
      say(r, thing + ": " + thing_words(a.things[i]));
  }
  for (int j = 0; j < b.thing_count; j++)
    if (!b_done[j]) say(r, "thing " + number(j) + " added: " + thing_words(b.things[j]));
}

// Data the game does not use, where neither map uses it, field by field.
void diff_unused(const Level& a, const Level& b, Report& r) {
  // Going through the JSON gives each field its to-json name, so no second list of field names has
  // to be kept here.
  const Json ja = Json::parse(map_to_json(a));
  const Json jb = Json::parse(map_to_json(b));
  // Prints the plain values that differ between two objects of the same shape; y must have every
  // key of x, as at() throws on a missing one. Arrays and objects are passed over, so a trigger
  // point's enemies are left to the loop below.
  auto compare = [&r](const Json& x, const Json& y, const std::string& where) {
    for (auto it = x.begin(); it != x.end(); ++it)
      if (!it.value().is_structured() && it.value() != y.at(it.key()))
        say(r, "unused data: " + where + "." + it.key() + " " + it.value().dump() + " -> " + y.at(it.key()).dump());
  };
  for (int t = 0; t < TRIGGER_POINT_SLOTS; t++) {
    const TriggerPoint& p = a.trigger_points[t];
    const TriggerPoint& q = b.trigger_points[t];
    // The slot's own fields count as unused only when both maps leave it free. If either uses it,
    // only the enemies past the used ones are compared.
    const bool free_in_both = p.x == FREE_TRIGGER_X && q.x == FREE_TRIGGER_X;
    const std::string where = "trigger_points[" + std::to_string(t) + "]";
    const Json& tx = ja["trigger_points"][static_cast<size_t>(t)];
    const Json& ty = jb["trigger_points"][static_cast<size_t>(t)];
    if (free_in_both) compare(tx, ty, where);
    // The first enemy unused in both maps. Counts 3 and 5 start the loop at 5; if the slot with 5
    // is free, its count is taken as 0 and the loop starts at 3. A slot free in both starts at 0.
    const int used = free_in_both ? 0
                                  : std::max(p.x == FREE_TRIGGER_X ? 0 : int{p.enemy_count},
                                             q.x == FREE_TRIGGER_X ? 0 : int{q.enemy_count});
    for (int e = used; e < ENEMY_SLOTS; e++)
      compare(tx["enemies"][static_cast<size_t>(e)], ty["enemies"][static_cast<size_t>(e)],
              where + ".enemies[" + std::to_string(e) + "]");
  }
  // Starts past the longer list: with 4 and 6 things the first one compared is 6, since thing 5 is
  // in use in one map.
  for (int i = std::max(a.thing_count, b.thing_count); i < THING_SLOTS; i++)
    compare(ja["things"][static_cast<size_t>(i)], jb["things"][static_cast<size_t>(i)],
            "things[" + std::to_string(i) + "]");
}

}  // namespace

int run_diff(const std::vector<std::string>& args) {
  CommandLine line;
  if (const int status = read_command_line(DIFF_SYNTAX, args, line)) return status;
  if (line.help) return show_help(DIFF_HELP);
  const std::vector<std::string>& maps = line.words;
  PictureRequest picture;
  // Checked before a map is opened, so a bad option is reported without any diff being printed.
  if (const std::string fault = read_picture_request(line, picture); !fault.empty()) return usage_error("diff", fault);

  // Static storage keeps two whole levels off the stack; each call fills the same pair again.
  static Level levels[2];
  for (int i = 0; i < 2; i++) {
    std::string problem;
    // Damaged and unreadable maps both end with EXIT_USAGE, because status 1 is taken here by "the
    // maps differ".
    if (read_map_path(maps[i], levels[i], &problem) != MapRead::OK) {
      say_error(shown_path(maps[i]) + ": " + problem);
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
  diff_unused(a, b, r);
  // Output that could not be written ends the run here, before the picture, so that a cut-off diff
  // is not taken for a full one.
  if (!finish_output()) return EXIT_USAGE;
  // The JSON form holds every byte the reader keeps.
  if (map_to_json(a) == map_to_json(b)) return EXIT_OK;
  // Reached only when the maps differ, which is why identical maps leave no picture file. A
  // picture that fails overrides the "differ" status.
  if (!picture.out.empty() && !write_change_picture(a, b, maps[1], picture)) return EXIT_USAGE;
  return EXIT_PROBLEM;
}

}  // namespace grimlot::map_tool
