/*
 * Merges the trigger points and the things of three maps by turning both kinds of record into rows
 * of numbers that one algorithm can handle. A table per kind tells that algorithm how many fields
 * count, which of them are the place, and how to word a report. Base objects are first paired with
 * their successors on each side, then merged field by field, and the additions of OURS and THEIRS
 * follow in that order. The two entry points at the end run this merge first and then choose
 * between copying one side's slots unchanged and writing the merged list.
 */
#include "map_tool/merge_objects.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#include "map_tool/map_words.h"

namespace grimlot::map_tool {
namespace {

// An object is a row of fields, each of up to six numbers (an enemy slot
// is one field), so trigger points and things share one merge.
constexpr int MAX_PARTS = 6;
// The field_count of a Kind must not be larger than this, as the field loops index the array
// without a check.
constexpr int MAX_FIELDS = 4 + ENEMY_SLOTS;
// Fields below this index hold one number in part 0; from here on a field is an enemy slot that
// uses all six parts.
constexpr int ENEMY_FIELD = 4;

using Value = std::array<int, MAX_PARTS>;

// Parts and fields a record does not use stay zero, so whole values can be compared. The slot is
// kept outside the fields, so the same object in another slot still compares equal.
struct Object {
  std::array<Value, MAX_FIELDS> fields{};
  int slot = 0;  // its slot in the side it comes from
  int x() const { return fields[0][0]; }
};

// How one kind of object is told, paired and said. Fields [0, place_fields)
// are its place; the others say what it is.
struct Kind {
  // Comparing, merging and reporting stop at this field; the array may be longer.
  int field_count;
  int place_fields;
  // This number is used for the wording of the report; the check itself is made in the merge
  // function of each kind with its slot constant.
  int limit;
  const char* plural;  // the report's name of the list
  const char* json_field;
  bool one_per_x;  // the editor shows one trigger point at an x
  std::string (*label)(const Object&);
  Json (*identity)(const Object&);
  // The result may point into `buffer`, so the caller must keep the buffer alive and unchanged
  // while it uses the name.
  const char* (*field_key)(int field, std::string& buffer);
  std::string (*words)(int field, const Value&);
  Json (*value_json)(int field, const Value&);
  bool (*in_use)(const Object&, int field);  // false for data the game does not read
};

// --- trigger points ---

constexpr const char* TRIGGER_KEYS[ENEMY_FIELD] = {"x", "stop scroll", "at most at once", "enemy count"};
// These indices must agree with the order of TRIGGER_KEYS and with the rows trigger_object fills.
constexpr int STOP_SCROLL_FIELD = 1;
constexpr int ENEMY_COUNT_FIELD = 3;

// The order of the six enemy parts is shared with enemy_of and with the JSON wording in
// trigger_kind; change all three together.
Object trigger_object(const TriggerPoint& tp, int slot) {
  Object o;
  o.slot = slot;
  o.fields[0] = {tp.x};
  o.fields[STOP_SCROLL_FIELD] = {tp.stop_scroll};
  o.fields[2] = {tp.max_at_once};
  o.fields[ENEMY_COUNT_FIELD] = {tp.enemy_count};
  for (int e = 0; e < ENEMY_SLOTS; e++) {
    const EnemySlot& s = tp.enemies[e];
    o.fields[ENEMY_FIELD + e] = {s.kind, s.entrance, s.difficulty, s.x, s.y, s.z};
  }
  return o;
}

// Every value comes from a record of one side, so each fits its field.
EnemySlot enemy_of(const Value& v) {
  return EnemySlot{static_cast<uint8_t>(v[0]), static_cast<uint8_t>(v[1]), static_cast<uint8_t>(v[2]),
                   static_cast<int16_t>(v[3]), static_cast<int16_t>(v[4]), static_cast<int16_t>(v[5])};
}

// The object's slot is not written back: the position in the merged list and the sort after it
// decide where the record lands.
TriggerPoint trigger_record(const Object& o) {
  TriggerPoint tp{};
  tp.x = o.fields[0][0];
  tp.stop_scroll = static_cast<uint8_t>(o.fields[STOP_SCROLL_FIELD][0]);
  tp.max_at_once = static_cast<uint8_t>(o.fields[2][0]);
  tp.enemy_count = static_cast<uint8_t>(o.fields[ENEMY_COUNT_FIELD][0]);
  for (int e = 0; e < ENEMY_SLOTS; e++) tp.enemies[e] = enemy_of(o.fields[ENEMY_FIELD + e]);
  return tp;
}

// The values are given by position, so they must follow the member order of Kind. A trigger
// point's place is its x alone, which makes the place one field long.
const Kind trigger_kind{
    ENEMY_FIELD + ENEMY_SLOTS,
    1,
    TRIGGER_POINT_SLOTS,
    "trigger points",
    "trigger_points",
    true,
    [](const Object& o) {
      return "trigger point at x " + std::to_string(o.x()) + " (slot " + std::to_string(o.slot) + ")";
    },
    [](const Object& o) {
      return Json{{"x", o.x()}, {"slot", o.slot}};
    },
    [](int field, std::string& buffer) {
      // Field 6 gives "enemy 2", as the enemies are counted from 0 starting at field 4; the JSON
      // key made from it is "enemy_2".
      if (field < ENEMY_FIELD) return TRIGGER_KEYS[field];
      buffer = "enemy " + std::to_string(field - ENEMY_FIELD);
      return buffer.c_str();
    },
    [](int field, const Value& v) {
      if (field == STOP_SCROLL_FIELD) return std::string(v[0] ? "yes" : "no");
      if (field < ENEMY_FIELD) return std::to_string(v[0]);
      return enemy_words(enemy_of(v));
    },
    [](int field, const Value& v) {
      if (field < ENEMY_FIELD) return Json(v[0]);
      return Json{{"kind", v[0]}, {"entrance", v[1]}, {"difficulty", v[2]}, {"x", v[3]}, {"y", v[4]}, {"z", v[5]}};
    },
    [](const Object& o, int field) {
      // With an enemy count of 2, enemies 0 and 1 (fields 4 and 5) are in use and field 6 on is
      // left-over data.
      return field < ENEMY_FIELD || field - ENEMY_FIELD < o.fields[ENEMY_COUNT_FIELD][0];
    },
};

// --- things ---

constexpr const char* THING_KEYS[6] = {"x", "y", "z", "type", "palette", "contents"};
// Both indices refer to THING_KEYS and to the order in which thing_object fills the row.
constexpr int THING_TYPE_FIELD = 3;
constexpr int THING_CONTENTS_FIELD = 5;

Object thing_object(const Thing& t, int slot) {
  Object o;
  o.slot = slot;
  o.fields[0] = {t.x};
  o.fields[1] = {t.y};
  o.fields[2] = {t.z};
  o.fields[3] = {t.type};
  o.fields[4] = {t.palette};
  o.fields[5] = {t.contents};
  return o;
}

Thing thing_record(const Object& o) {
  return Thing{static_cast<int16_t>(o.fields[0][0]), static_cast<int16_t>(o.fields[1][0]),
               static_cast<int16_t>(o.fields[2][0]), static_cast<uint8_t>(o.fields[3][0]),
               static_cast<uint8_t>(o.fields[4][0]), static_cast<uint8_t>(o.fields[5][0])};
}

// The place is x, y and z, so pairing by what a thing is compares type, palette and contents.
// Things may share an x, which is why one_per_x is off.
const Kind thing_kind{
    6,
    3,
    THING_SLOTS,
    "things",
    "things",
    false,
    [](const Object& o) {
      const int type = o.fields[THING_TYPE_FIELD][0];
      return "thing " + shown(item_name(type), type) + " at " +
             place_words(o.fields[0][0], o.fields[1][0], o.fields[2][0]);
    },
    [](const Object& o) {
      return Json{{"type", o.fields[THING_TYPE_FIELD][0]}, {"x", o.x()}, {"y", o.fields[1][0]}, {"z", o.fields[2][0]}};
    },
    [](int field, std::string&) { return THING_KEYS[field]; },
    [](int field, const Value& v) {
      if (field == THING_TYPE_FIELD || field == THING_CONTENTS_FIELD) return shown(item_name(v[0]), v[0]);
      return std::to_string(v[0]);
    },
    [](int, const Value& v) { return Json(v[0]); },
    [](const Object&, int) { return true; },
};

// --- the merge ---

struct Sides {
  // The merge reads just the lengths of the levels through these references, to find where a side
  // cut the level; the objects are handed over separately.
  const Level& base;
  const Level& ours;
  const Level& theirs;
};

// `last` is not included, so {0, place_fields} and {place_fields, field_count} split a row without
// overlap.
bool same_fields(const Object& a, const Object& b, int first, int last) {
  for (int f = first; f < last; f++)
    if (a.fields[f] != b.fields[f]) return false;
  return true;
}

// For each base object, the index of the side's object it became, or -1
// for one the side removed: the same object unchanged first, then one
// that kept its place, then one that kept what it is, the nearest by x.
std::vector<int> pair_objects(const Kind& k, const std::vector<Object>& base, const std::vector<Object>& side) {
  // A side's object is taken at most once, so two identical base things need two identical things
  // on the side; if one is gone, one base entry stays -1.
  std::vector<int> paired(base.size(), -1);
  std::vector<char> taken(side.size(), 0);
  // Most objects stay unchanged in their slot.
  for (size_t i = 0; i < base.size() && i < side.size(); i++)
    if (same_fields(base[i], side[i], 0, k.field_count)) {
      paired[i] = static_cast<int>(i);
      taken[i] = 1;
    }
  // The passes go from strict to loose, each over the whole base list, so a weak match cannot take
  // an object that a later base entry matches exactly. An object that changed both its place and
  // what it is finds no partner and counts as removed and added.
  const int ranges[3][2] = {{0, k.field_count}, {0, k.place_fields}, {k.place_fields, k.field_count}};
  for (const auto& range : ranges)
    for (size_t i = 0; i < base.size(); i++) {
      if (paired[i] >= 0) continue;
      int best = -1;
      for (size_t j = 0; j < side.size(); j++) {
        if (taken[j] || !same_fields(base[i], side[j], range[0], range[1])) continue;
        // For a base x of 200 and candidates at 260 and 190 the distances are 60 and 10, so 190
        // wins. On a tie the earlier slot stays.
        if (best < 0 || std::abs(side[j].x() - base[i].x()) < std::abs(side[best].x() - base[i].x()))
          best = static_cast<int>(j);
      }
      if (best < 0) continue;
      paired[i] = best;
      taken[best] = 1;
    }
  return paired;
}

// Where the other side cut the level, when a side placed an object past
// it; -1 when the place is inside or the other side kept its length.
int cut_end_passed(const Sides& s, const Level& placer, const Level& other, int x) {
  // When both sides ended up with the same length they agree on the end, so nothing can be past it
  // in dispute.
  if (other.length == s.base.length || other.length == placer.length) return -1;
  // The end is the first x outside: with a length of 8 it is 8 * BLOCK_SIZE, and an object exactly
  // there is already past it.
  const int end = other.length * BLOCK_SIZE;
  return x >= end ? end : -1;
}

// Merges one list of one kind. It holds references to the kind, the sides and the conflict list,
// so these must outlive it.
class ObjectMerge {
 public:
  ObjectMerge(const Kind& kind, const Sides& sides, std::vector<MergeConflict>& conflicts)
      : k_(kind), s_(sides), conflicts_(conflicts) {}

  bool ours_placed_past = false;

  // The result holds the surviving base objects in base order, then OURS's additions, then
  // THEIRS's. It may be longer than the kind's limit; the caller checks that.
  std::vector<Object> merge(const std::vector<Object>& b, const std::vector<Object>& o, const std::vector<Object>& t) {
    const std::vector<int> in_ours = pair_objects(k_, b, o);
    const std::vector<int> in_theirs = pair_objects(k_, b, t);
    std::vector<Object> merged;
    merged.reserve(b.size() + o.size() + t.size());
    for (size_t i = 0; i < b.size(); i++) {
      const Object* po = in_ours[i] < 0 ? nullptr : &o[in_ours[i]];
      const Object* pt = in_theirs[i] < 0 ? nullptr : &t[in_theirs[i]];
      // An object both sides removed takes neither branch and disappears without a conflict.
      if (po && pt)
        merged.push_back(both_kept(b[i], *po, *pt));
      else if (po || pt)
        one_removed(b[i], po, pt, merged);
    }
    // Everything counts as added until a pairing claims it; the flags of paired objects are
    // cleared next.
    std::vector<char> ours_added(o.size(), 1);
    std::vector<char> theirs_added(t.size(), 1);
    for (const int j : in_ours)
      if (j >= 0) ours_added[j] = 0;
    for (const int j : in_theirs)
      if (j >= 0) theirs_added[j] = 0;
    for (size_t j = 0; j < o.size(); j++)
      if (ours_added[j]) {
        ours_placement(o[j], nullptr);
        merged.push_back(o[j]);
      }
    // Up to here `merged` holds the surviving base objects and OURS's additions. THEIRS's
    // additions are checked for a shared x against that part and not against one another.
    const size_t ours_end = merged.size();
    for (size_t j = 0; j < t.size(); j++)
      if (theirs_added[j]) theirs_addition(t[j], o, ours_added, merged, ours_end);
    return merged;
  }

 private:
  const Kind& k_;
  const Sides& s_;
  std::vector<MergeConflict>& conflicts_;

  // `who` gives the label and the identity. For an object that was in the base the callers pass
  // the base version, so the report names the place both sides started from.
  void say(const Object& who, const std::string& text, Json json) {
    Json entry{{"field", k_.json_field}};
    entry.update(k_.identity(who));
    entry.update(json);
    conflicts_.push_back(MergeConflict{k_.label(who) + ": " + text, std::move(entry)});
  }

  std::string key(int field) const {
    std::string buffer;
    // The name is copied into the returned string before `buffer` goes away.
    return k_.field_key(field, buffer);
  }
  // "enemy_count", "enemy_2"
  std::string json_key(int field) const {
    std::string k = key(field);
    std::replace(k.begin(), k.end(), ' ', '_');
    return k;
  }

  // A missing object and an enemy beyond the count both read "none", so an enemy that a raised
  // count brings in is told as "none -> ...".
  std::string words(const Object* o, int f) const { return o && k_.in_use(*o, f) ? k_.words(f, o->fields[f]) : "none"; }
  Json value_json(const Object* o, int f) const {
    return o && k_.in_use(*o, f) ? k_.value_json(f, o->fields[f]) : Json(nullptr);
  }

  // "palette 0 -> 7; x 200 -> 210"
  std::string changes(const Object& from, const Object& to, Json& json) const {
    // An empty result means no difference in data the game reads, and one_removed relies on that
    // to tell an untouched object. `json` receives the new values only.
    std::string text;
    json = Json::object();
    for (int f = 0; f < k_.field_count; f++) {
      if (from.fields[f] == to.fields[f] || (!k_.in_use(from, f) && !k_.in_use(to, f))) continue;
      text += (text.empty() ? "" : "; ") + key(f) + " " + words(&from, f) + " -> " + words(&to, f);
      json[json_key(f)] = value_json(&to, f);
    }
    return text;
  }

  // Data neither side's game reads (an enemy beyond both waves) is kept
  // from OURS without a word.
  void field_conflict(const Object& who, int f, const Object* base, const Object& ours, const Object& theirs) {
    if (!k_.in_use(ours, f) && !k_.in_use(theirs, f)) return;
    say(who, key(f) + ": " + three(words(base, f), words(&ours, f), words(&theirs, f)),
        Json{{"what", json_key(f)},
             {"base", value_json(base, f)},
             {"ours", value_json(&ours, f)},
             {"theirs", value_json(&theirs, f)}});
  }

  // "theirs moved it to x 500, past ours's new end (x 480)"
  static std::string placement(const char* side, const Object& placed, const Object* base, const char* other, int end) {
    return std::string(side) + (base ? " moved it to x " + std::to_string(placed.x()) + "," : " added it") + " past " +
           other + "'s new end (x " + std::to_string(end) + ")";
  }

  // OURS's placement of `placed` (from `base`, or added when null) past
  // THEIRS's new end keeps OURS's size; the conflict is said.
  void ours_placement(const Object& placed, const Object* base) {
    // Only a change of x can carry an object past an end; one that stood there before the cut and
    // kept its x is not a placement.
    if (base && placed.x() == base->x()) return;
    const int end = cut_end_passed(s_, s_.ours, s_.theirs, placed.x());
    if (end < 0) return;
    ours_placed_past = true;
    say(base ? *base : placed, placement("ours", placed, base, "theirs", end) + "; ours's size kept",
        Json{{"what", "past_theirs_end"}, {"end", end}});
  }

  // THEIRS's placement past OURS's new end: a conflict, OURS kept.
  bool theirs_placed_past(const Object& placed, const Object* base) {
    if (base && placed.x() == base->x()) return false;
    // The roles are swapped against ours_placement: here THEIRS placed the object and OURS's
    // length sets the end. Returning true tells the caller to leave THEIRS's version out.
    const int end = cut_end_passed(s_, s_.theirs, s_.ours, placed.x());
    if (end < 0) return false;
    say(base ? *base : placed, placement("theirs", placed, base, "ours", end) + "; ours kept",
        Json{{"what", "past_ours_end"}, {"end", end}});
    return true;
  }

  // The result starts as OURS, so just the fields picked from THEIRS are copied. With x 200 and
  // palette 0 in the base, palette 7 in ours and x 210 in theirs, it gets x 210 and palette 7.
  Object both_kept(const Object& b, const Object& o, const Object& t) {
    Object r = o;
    r.slot = b.slot;
    for (int f = 0; f < k_.field_count; f++) {
      const Pick p = pick(b.fields[f], o.fields[f], t.fields[f]);
      if (p == Pick::THEIRS) r.fields[f] = t.fields[f];
      if (p == Pick::CONFLICT) field_conflict(b, f, &b, o, t);
    }
    ours_placement(o, &b);
    if (theirs_placed_past(t, &b)) {
      // The whole object goes back to OURS, including fields already taken from THEIRS above, so
      // no half of a refused move remains.
      r = o;
      r.slot = b.slot;
    }
    return r;
  }

  // Exactly one of `o` and `t` must be non-null: the version of the side that still has the
  // object.
  void one_removed(const Object& b, const Object* o, const Object* t, std::vector<Object>& merged) {
    const Object& kept = o ? *o : *t;
    Json changed;
    const std::string text = changes(b, kept, changed);
    // The other side left the object as it was, so the removal is taken without a conflict.
    if (text.empty()) return;
    say(b, std::string(o ? "theirs removed it, ours changed " : "ours removed it, theirs changed ") + text,
        Json{{"what", "removed"}, {"removed_by", o ? "theirs" : "ours"}, {"changed", std::move(changed)}});
    // OURS decides the conflict: its changed object stays, while an object OURS removed stays out
    // although THEIRS changed it.
    if (o) merged.push_back(*o);
  }

  // Two trigger points at one x are a conflict when OURS has one there
  // that differs; `ours_end` ends OURS's part of `merged`.
  void theirs_addition(const Object& t, const std::vector<Object>& o, std::vector<char>& ours_added,
                       std::vector<Object>& merged, size_t ours_end) {
    for (size_t j = 0; j < o.size(); j++)
      if (ours_added[j] && same_fields(o[j], t, 0, k_.field_count)) {
        // Clearing the flag uses up OURS's copy. If OURS added a thing once and THEIRS added the
        // same thing twice, the second copy finds no match and is appended, giving two.
        ours_added[j] = 0;  // added alike: once
        return;
      }
    if (theirs_placed_past(t, nullptr)) return;
    for (size_t i = 0; k_.one_per_x && i < ours_end; i++) {
      const Object& m = merged[i];
      if (m.x() != t.x() || same_fields(m, t, 0, k_.field_count)) continue;
      // Field 0 is skipped because the x is equal here. There is no base object, so the base reads
      // "none" in each conflict.
      for (int f = 1; f < k_.field_count; f++)
        if (m.fields[f] != t.fields[f]) field_conflict(m, f, nullptr, m, t);
      // THEIRS's point is dropped even when the difference lies in enemies neither side uses, in
      // which case nothing is reported.
      return;
    }
    merged.push_back(t);
  }
};

template <typename Record>
using ToObject = Object (*)(const Record&, int);

// Compares slot by slot, so the same objects in another order count as different; the merge itself
// does not care about the order.
template <typename Record>
bool same_slots(const Record* a, const Record* b, int count, ToObject<Record> to_object, const Kind& k) {
  for (int i = 0; i < count; i++)
    if (!same_fields(to_object(a[i], i), to_object(b[i], i), 0, k.field_count)) return false;
  return true;
}

void over_limit(const Kind& k, size_t count, std::vector<MergeConflict>& conflicts) {
  conflicts.push_back(MergeConflict{std::string(k.plural) + ": " + std::to_string(count) +
                                        " after merging, more than " + std::to_string(k.limit) + "; ours kept",
                                    Json{{"field", k.json_field}, {"count", count}}});
}

// Free slots are left out, but each object remembers its real slot, so reports stay right when
// there are gaps.
std::vector<Object> trigger_objects(const Level& l) {
  std::vector<Object> out;
  out.reserve(TRIGGER_POINT_SLOTS);
  for (int i = 0; i < TRIGGER_POINT_SLOTS; i++)
    if (l.trigger_points[i].x != FREE_TRIGGER_X) out.push_back(trigger_object(l.trigger_points[i], i));
  return out;
}

std::vector<Object> thing_objects(const Level& l) {
  std::vector<Object> out;
  out.reserve(l.thing_count);
  for (int i = 0; i < l.thing_count; i++) out.push_back(thing_object(l.things[i], i));
  return out;
}

}  // namespace

std::string three(const std::string& base, const std::string& ours, const std::string& theirs) {
  return "base " + base + ", ours " + ours + ", theirs " + theirs;
}

void merge_trigger_points(const Level& base, const Level& ours, const Level& theirs, Level& out,
                          std::vector<MergeConflict>& conflicts, bool& ours_placed_past) {
  const Sides sides{base, ours, theirs};
  // The list may already hold conflicts from elsewhere, so later tests ask whether it grew and not
  // whether it is empty.
  const size_t before = conflicts.size();
  ObjectMerge m(trigger_kind, sides, conflicts);
  const std::vector<Object> merged = m.merge(trigger_objects(base), trigger_objects(ours), trigger_objects(theirs));
  ours_placed_past = ours_placed_past || m.ours_placed_past;
  // A side that changed no slot gives the other side's slots as they are,
  // free ones and all; so do two sides with the same slots.
  std::memcpy(out.trigger_points, ours.trigger_points, sizeof out.trigger_points);
  // The shortcuts need a merge without conflicts. If OURS only cut the level and THEIRS moved a
  // point past the new end, OURS's slots still equal the base, and copying THEIRS's slots would
  // bring the refused move back.
  auto same_as = [&](const Level& a, const Level& b) {
    return conflicts.size() == before &&
           same_slots(a.trigger_points, b.trigger_points, TRIGGER_POINT_SLOTS, trigger_object, trigger_kind);
  };
  if (same_as(base, ours)) {
    std::memcpy(out.trigger_points, theirs.trigger_points, sizeof out.trigger_points);
    return;
  }
  // `out` already holds OURS's slots from the copy above, so there is nothing left to write.
  if (same_as(base, theirs) || same_as(ours, theirs)) return;
  if (merged.size() > static_cast<size_t>(TRIGGER_POINT_SLOTS)) {
    // OURS's list stays whole: at a limit of 100, a merge of 101 points drops all of THEIRS's
    // changes to the list, not just the last point.
    over_limit(trigger_kind, merged.size(), conflicts);
    return;
  }
  for (size_t i = 0; i < static_cast<size_t>(TRIGGER_POINT_SLOTS); i++) {
    if (i < merged.size())
      out.trigger_points[i] = trigger_record(merged[i]);
    else
      free_trigger_point(out.trigger_points[i]);
  }
  // The merged list is in base order with the additions at its end, so it has to be sorted by x
  // again. The last argument is the index of the last slot, not a count.
  sort_trigger_points(out.trigger_points, 0, TRIGGER_POINT_SLOTS - 1);
}

// Works like merge_trigger_points, but things have a count instead of free slots and are not
// sorted: base order stays, with additions at the end.
void merge_things(const Level& base, const Level& ours, const Level& theirs, Level& out,
                  std::vector<MergeConflict>& conflicts, bool& ours_placed_past) {
  const Sides sides{base, ours, theirs};
  const size_t before = conflicts.size();
  ObjectMerge m(thing_kind, sides, conflicts);
  const std::vector<Object> merged = m.merge(thing_objects(base), thing_objects(ours), thing_objects(theirs));
  ours_placed_past = ours_placed_past || m.ours_placed_past;
  std::memcpy(out.things, ours.things, sizeof out.things);
  out.thing_count = ours.thing_count;
  auto same_as = [&](const Level& a, const Level& b) {
    // All slots are compared, also those past the count, so a side that differs just in left-over
    // records does not take the shortcut.
    return conflicts.size() == before && a.thing_count == b.thing_count &&
           same_slots(a.things, b.things, THING_SLOTS, thing_object, thing_kind);
  };
  if (same_as(base, ours)) {
    std::memcpy(out.things, theirs.things, sizeof out.things);
    out.thing_count = theirs.thing_count;
    return;
  }
  if (same_as(base, theirs) || same_as(ours, theirs)) return;
  if (merged.size() > static_cast<size_t>(THING_SLOTS)) {
    over_limit(thing_kind, merged.size(), conflicts);
    return;
  }
  for (size_t i = 0; i < merged.size(); i++) out.things[i] = thing_record(merged[i]);
  // `out` started as a copy of OURS, so a shorter merge would leave old records behind the new
  // count. With 5 things in ours and 3 merged, slots 3 and 4 are blanked.
  for (size_t i = merged.size(); i < static_cast<size_t>(ours.thing_count); i++)
    out.things[i] = Thing{NOWHERE, NOWHERE, NOWHERE, 0, 0, 0};
  out.thing_count = static_cast<uint8_t>(merged.size());
}

}  // namespace grimlot::map_tool
