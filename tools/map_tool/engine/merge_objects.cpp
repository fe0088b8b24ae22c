// The merge of trigger points and things as objects paired with the
// base's, field by field, with the reports that name them as each side
// has them.
#include "map_tool/engine/merge_objects.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#include "map_tool/engine/map_words.h"
#include "map_tool/engine/object_pairing.h"

namespace grimlot::map_tool {
namespace {

// Merges trigger points and things by turning the records of base, OURS and THEIRS into Objects,
// pairing each side's with the base's, and turning the merged list back into records. What differs
// between the two lies in a Kind, so ObjectMerge runs the same steps for both: base objects first,
// then uncertain groups, OURS's additions, THEIRS's additions, and last the undoing of THEIRS's
// placements that collide. The entry functions at the end run that merge even when they then copy
// one side's slots whole, because it is what finds the conflicts. The conflict list is shared, and
// its growth decides whether such a copy is allowed.
constexpr int ENEMY_FIELD = 4;

// How one kind of object is told, paired and said.
struct Kind {
  ObjectShape shape;
  int limit;
  const char* plural;  // the report's name of the list
  const char* json_field;
  bool has_enemies;  // fields from ENEMY_FIELD on are a list of enemies
  std::string (*label)(const Object&);
  Json (*identity)(const Object&);
  // The result may point into `buffer`, so the buffer must live, unchanged, for as long as the
  // pointer is used.
  const char* (*field_key)(int field, std::string& buffer);
  std::string (*words)(int field, const Value&);
  Json (*value_json)(int field, const Value&);
  bool (*in_reach)(int x, int length);
  int (*reach_end)(int length);  // the x the report names as a level's end
  const char* reach_words;
  std::string (*words_of)(const Object&);  // the whole object, for a report
};

// --- trigger points ---

constexpr const char* TRIGGER_KEYS[ENEMY_FIELD] = {"x", "stop scroll", "at most at once", "enemy count"};
constexpr int STOP_SCROLL_FIELD = 1;
constexpr int MAX_AT_ONCE_FIELD = 2;
constexpr int ENEMY_COUNT_FIELD = 3;

Object trigger_object(const TriggerPoint& tp, int slot) {
  Object o;
  o.slot = slot;
  o.fields[0] = {tp.x};
  o.fields[STOP_SCROLL_FIELD] = {tp.stop_scroll};
  o.fields[MAX_AT_ONCE_FIELD] = {tp.max_at_once};
  o.fields[ENEMY_COUNT_FIELD] = {tp.enemy_count};
  // Every slot is copied, those behind the count too, so that trigger_record can give back the
  // whole record and same_slots can see a difference in them.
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

Json enemy_json(const Value& v) {
  return Json{{"kind", v[0]}, {"entrance", v[1]}, {"difficulty", v[2]}, {"x", v[3]}, {"y", v[4]}, {"z", v[5]}};
}

// The reverse of trigger_object, except for the slot: the place in the level's array comes from
// the order of the merged list, not from `o.slot`.
TriggerPoint trigger_record(const Object& o) {
  TriggerPoint tp{};
  tp.x = o.fields[0][0];
  tp.stop_scroll = static_cast<uint8_t>(o.fields[STOP_SCROLL_FIELD][0]);
  tp.max_at_once = static_cast<uint8_t>(o.fields[MAX_AT_ONCE_FIELD][0]);
  tp.enemy_count = static_cast<uint8_t>(o.fields[ENEMY_COUNT_FIELD][0]);
  for (int e = 0; e < ENEMY_SLOTS; e++) tp.enemies[e] = enemy_of(o.fields[ENEMY_FIELD + e]);
  return tp;
}

const Kind trigger_kind{
    {ENEMY_FIELD + ENEMY_SLOTS, 1,
     [](const Object& o, int field) {
       // The first four fields are in use whatever they hold; an enemy field is in use when its
       // index lies below the count. With 2 enemies, fields 4 and 5 are in use and field 6 is not.
       return field < ENEMY_FIELD || field - ENEMY_FIELD < o.fields[ENEMY_COUNT_FIELD][0];
     },
     [](const Object& a, const Object& b) {
       // One thing in common is enough: an equal at-most-at-once value, or one equal enemy at any
       // position of the two lists. Enemies behind either count are not compared.
       if (a.fields[MAX_AT_ONCE_FIELD] == b.fields[MAX_AT_ONCE_FIELD]) return true;
       for (int i = 0; i < a.fields[ENEMY_COUNT_FIELD][0]; i++)
         for (int j = 0; j < b.fields[ENEMY_COUNT_FIELD][0]; j++)
           if (a.fields[ENEMY_FIELD + i] == b.fields[ENEMY_FIELD + j]) return true;
       return false;
     }},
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
      if (field < ENEMY_FIELD) return TRIGGER_KEYS[field];
      // The name is built in the caller's buffer, since a pointer into a local string would dangle
      // after the return.
      buffer = "enemy " + std::to_string(field - ENEMY_FIELD);
      return buffer.c_str();
    },
    [](int field, const Value& v) {
      if (field == STOP_SCROLL_FIELD) return std::string(v[0] ? "yes" : "no");
      if (field < ENEMY_FIELD) return std::to_string(v[0]);
      return enemy_words(enemy_of(v));
    },
    [](int field, const Value& v) { return field < ENEMY_FIELD ? Json(v[0]) : enemy_json(v); },
    trigger_point_in_reach,
    [](int length) { return std::max(last_scroll_x(length, GAME_SCREEN_WIDTH), 0); },
    "beyond the last scroll position of",
    [](const Object& o) { return "a wave (" + wave_words(trigger_record(o)) + ")"; },
};

// --- things ---

constexpr int THING_FIELDS = 6;
constexpr const char* THING_KEYS[THING_FIELDS] = {"x", "y", "z", "type", "palette", "contents"};
// Type, palette and contents must stay the last three fields: the count of what two things share
// runs from here to THING_FIELDS.
constexpr int THING_TYPE_FIELD = 3;
// Two of type, palette and contents kept: one thing could have become the
// other by a move and one edit.
constexpr int THING_FIELDS_ALIKE = 2;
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

const Kind thing_kind{
    {THING_FIELDS, 3, [](const Object&, int) { return true; },
     [](const Object& a, const Object& b) {
       // Type 5, palette 0, contents 2 against type 5, palette 3, contents 2 keeps two of the
       // three, so the things are alike; a change of the type as well would leave one and they
       // would not be.
       int kept = 0;
       for (int f = THING_TYPE_FIELD; f < THING_FIELDS; f++) kept += a.fields[f] == b.fields[f];
       return kept >= THING_FIELDS_ALIKE;
     }},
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
    thing_in_reach,
    [](int length) { return length * BLOCK_SIZE; },
    "past",
    [](const Object& o) { return thing_words(thing_record(o)); },
};

// --- the merge ---

struct Sides {
  // References, so the three levels must outlive the merge that reads them.
  const Level& base;
  const Level& ours;
  const Level& theirs;
};

// An object of the result, with where it came from for undoing THEIRS's
// part of it.
struct Placed {
  Object object;
  int ours = NONE;            // OURS's object it stands for; NONE for one THEIRS added
  bool theirs_place = false;  // it stands where THEIRS put it, not where OURS has it
};

std::vector<Value> enemy_list(const Object& o) {
  // Field 3 is the enemy count, so a count of 3 gives fields 4, 5 and 6; the entries behind the
  // count are left out.
  return std::vector<Value>(o.fields.begin() + ENEMY_FIELD, o.fields.begin() + ENEMY_FIELD + o.fields[3][0]);
}

class ObjectMerge {
 public:
  ObjectMerge(const Kind& kind, const Sides& sides, std::vector<MergeConflict>& conflicts)
      : k_(kind), s_(sides), conflicts_(conflicts) {}

  // Set when OURS put an object beyond the end THEIRS cut the level to. The entry functions pass
  // it on to their caller, as the conflict says that OURS's size is kept.
  bool ours_placed_past = false;

  // The result follows the base's order, then OURS's additions, then THEIRS's. Conflicts are
  // appended along the way, and the list may come out longer than the kind's limit, which the
  // caller has to check.
  std::vector<Object> merge(const std::vector<Object>& b, const std::vector<Object>& o, const std::vector<Object>& t) {
    const Pairing in_ours = pair_objects(k_.shape, b, o);
    const Pairing in_theirs = pair_objects(k_.shape, b, t);
    std::vector<Placed> merged;
    merged.reserve(b.size() + o.size() + t.size());
    for (size_t i = 0; i < b.size(); i++) {
      const int jo = in_ours.of_base[i];
      const int jt = in_theirs.of_base[i];
      if (in_ours.base_group[i] != NONE) continue;  // OURS's own objects of the group follow
      if (in_theirs.base_group[i] != NONE) {
        // When the group is taken, the base object is dropped here and THEIRS's objects of the
        // group are added by the last loop. When it is not, OURS's object stays, if it has one,
        // and that loop leaves the group's objects out by the same test.
        if (!taken(in_theirs, in_ours, in_theirs.base_group[i]) && jo != NONE) merged.push_back(Placed{o[jo], jo});
        continue;
      }
      // An object both sides removed enters neither branch and so disappears without a conflict.
      if (jo != NONE && jt != NONE)
        merged.push_back(both_kept(b[i], o[jo], t[jt], jo));
      else if (jo != NONE || jt != NONE)
        one_removed(b[i], jo == NONE ? nullptr : &o[jo], jt == NONE ? nullptr : &t[jt], jo, merged);
    }
    say_uncertain("ours", "theirs", in_ours, in_theirs, b, o, t);
    say_uncertain("theirs", "ours", in_theirs, in_ours, b, t, o);
    // One flag for each object of OURS, so that it absorbs at most one equal addition. If OURS
    // added a thing once and THEIRS added the same thing twice, the first is matched and the
    // second still goes on to be added.
    std::vector<char> ours_matched(o.size(), 0);
    for (size_t j = 0; j < o.size(); j++)
      if (in_ours.of_side[j] == NONE) {
        // Objects of a group OURS made have no partner in the base either, so they come through
        // here and are checked as additions.
        ours_placement(o[j], nullptr);
        merged.push_back(Placed{o[j], static_cast<int>(j)});
      }
    for (size_t j = 0; j < t.size(); j++) {
      const int group = in_theirs.side_group[j];
      if (in_theirs.of_side[j] == NONE && (group == NONE || taken(in_theirs, in_ours, group)))
        theirs_addition(t[j], o, in_ours, ours_matched, merged);
    }
    // This has to come last: it counts how many objects share a place, which needs the complete
    // list.
    keep_places_apart(merged, o, t);
    std::vector<Object> out;
    out.reserve(merged.size());
    for (const Placed& p : merged) out.push_back(p.object);
    return out;
  }

 private:
  const Kind& k_;
  const Sides& s_;
  std::vector<MergeConflict>& conflicts_;

  // A group one side made is its to take when the other side left every
  // base object of it unchanged.
  static bool taken(const Pairing& side, const Pairing& other, int group) {
    for (const int i : side.group_base[group])
      if (!other.unchanged[i]) return false;
    return true;
  }

  void say(const Object& who, const std::string& text, Json json) {
    Json entry{{"field", k_.json_field}};
    entry.update(k_.identity(who));
    entry.update(json);
    conflicts_.push_back(MergeConflict{k_.label(who) + ": " + text, std::move(entry)});
  }

  std::string key(int field) const {
    std::string buffer;
    // The returned string is copied from the pointer before `buffer` is destroyed, so callers need
    // not care where the name was stored.
    return k_.field_key(field, buffer);
  }
  // "enemy_count", "stop_scroll"
  std::string json_key(int field) const {
    std::string k = key(field);
    std::replace(k.begin(), k.end(), ' ', '_');
    return k;
  }

  bool in_use(const Object& o, int f) const { return k_.shape.in_use(o, f); }
  // A null object and a field not in use read the same, so an enemy behind the count is told as
  // "none", and as null in the JSON.
  std::string words(const Object* o, int f) const { return o && in_use(*o, f) ? k_.words(f, o->fields[f]) : "none"; }
  Json value_json(const Object* o, int f) const {
    return o && in_use(*o, f) ? k_.value_json(f, o->fields[f]) : Json(nullptr);
  }

  // "palette 0 -> 7; x 200 -> 210"
  std::string changes(const Object& from, const Object& to, Json& json) const {
    std::string text;
    json = Json::object();
    for (int f = 0; f < k_.shape.field_count; f++) {
      // A field unused on both sides is passed over even when its bytes differ. Where the count
      // goes from 2 to 3, the text has "enemy count 2 -> 3" and then "enemy 2 none -> ..." with
      // the new enemy, since field 6 is in use on one side.
      if (from.fields[f] == to.fields[f] || (!in_use(from, f) && !in_use(to, f))) continue;
      text += (text.empty() ? "" : "; ") + key(f) + " " + words(&from, f) + " -> " + words(&to, f);
      json[json_key(f)] = value_json(&to, f);
    }
    return text;
  }

  // Reports and changes nothing: the merged object started as a copy of OURS's, so the field
  // already holds the value to keep.
  void field_conflict(const Object& who, int f, const Object& base, const Object& ours, const Object& theirs) {
    say(who, key(f) + ": " + three(words(&base, f), words(&ours, f), words(&theirs, f)),
        Json{{"what", json_key(f)},
             {"base", value_json(&base, f)},
             {"ours", value_json(&ours, f)},
             {"theirs", value_json(&theirs, f)}});
  }

  // Where the other side cut the level, when a side placed an object
  // beyond the other's reach; -1 when it lies within it or the other side
  // kept its length.
  int cut_end_passed(const Level& placer, const Level& other, int x) const {
    // Two sides of the same length leave no size to choose, so nothing is said then, even for an x
    // beyond that end. With base and placer at length 20 and the other side at 16, x is tested
    // against 16.
    if (other.length == s_.base.length || other.length == placer.length) return -1;
    // The trigger points' reach_end is held at 0 or more, so that the end of a very short level is
    // not mistaken for the -1 that means no conflict.
    return k_.in_reach(x, other.length) ? -1 : k_.reach_end(other.length);
  }

  // "theirs moved it to x 500, past ours's new end (x 480)"
  std::string placement(const char* side, const Object& placed, const Object* base, const char* other, int end) const {
    return std::string(side) + (base ? " moved it to x " + std::to_string(placed.x()) + "," : " added it") + " " +
           k_.reach_words + " " + other + "'s new end (x " + std::to_string(end) + ")";
  }

  // OURS's placement of `placed` (from `base`, or added when null) beyond
  // THEIRS's reach keeps OURS's size; the conflict is said.
  void ours_placement(const Object& placed, const Object* base) {
    // An object still at the base's x was not placed by this side, so a cut by the other side that
    // leaves it outside is no conflict here.
    if (base && placed.x() == base->x()) return;
    const int end = cut_end_passed(s_.ours, s_.theirs, placed.x());
    if (end < 0) return;
    ours_placed_past = true;
    // A moved object is named as the base has it, which both sides can recognise; an added one has
    // only its own name.
    say(base ? *base : placed, placement("ours", placed, base, "theirs", end) + "; ours's size kept",
        Json{{"what", "past_theirs_end"}, {"end", end}});
  }

  // THEIRS's placement beyond OURS's reach: a conflict, OURS kept.
  bool theirs_placed_past(const Object& placed, const Object* base) {
    if (base && placed.x() == base->x()) return false;
    const int end = cut_end_passed(s_.theirs, s_.ours, placed.x());
    if (end < 0) return false;
    say(base ? *base : placed, placement("theirs", placed, base, "ours", end) + "; ours kept",
        Json{{"what", "past_ours_end"}, {"end", end}});
    return true;
  }

  // A wave's enemies as a list: the entries behind the count are data the
  // game does not read, kept from the side whose list the merge took, or
  // from the side that changed them.
  void merge_enemies(const Object& b, const Object& o, const Object& t, Object& r) {
    std::vector<ListClash> clashes;
    std::vector<Value> list = merge_lists(enemy_list(b), enemy_list(o), enemy_list(t), clashes);
    for (const ListClash& c : clashes) {
      auto said = [](const std::vector<Value>& v) {
        std::string text;
        for (const Value& e : v) text += (text.empty() ? "" : " + ") + enemy_words(enemy_of(e));
        return text.empty() ? std::string("none") : text;
      };
      auto listed = [](const std::vector<Value>& v) {
        Json j = Json::array();
        for (const Value& e : v) j.push_back(enemy_json(e));
        return j;
      };
      // A clash at 2 covering three base enemies gives last = 2 + 3 - 1 = 4 and reads "enemies 2
      // to 4"; covering one, last equals `at` and it reads "enemy 2". An empty base part means
      // that both sides added at the same spot.
      const int last = c.at + static_cast<int>(c.base.size()) - 1;
      const std::string where = c.base.empty() ? "enemies added after enemy " + std::to_string(c.at - 1)
                                : c.at == last ? "enemy " + std::to_string(c.at)
                                               : "enemies " + std::to_string(c.at) + " to " + std::to_string(last);
      say(b, where + ": " + three(said(c.base), said(c.ours), said(c.theirs)),
          Json{{"what", "enemies"},
               {"at", c.at},
               {"base", listed(c.base)},
               {"ours", listed(c.ours)},
               {"theirs", listed(c.theirs)}});
    }
    if (list.size() > static_cast<size_t>(ENEMY_SLOTS)) {
      // Said before the list is replaced, since the report gives the size the merged list had.
      say(b,
          "enemies: " + std::to_string(list.size()) + " after merging, more than " + std::to_string(ENEMY_SLOTS) +
              "; ours kept",
          Json{{"what", "enemies"}, {"count", list.size()}});
      list = enemy_list(o);
    }
    // False when both sides' lists are equal, and after the fall back to OURS's list; the slots
    // behind the count are then decided one by one.
    const bool theirs_list = list == enemy_list(t) && list != enemy_list(o);
    for (int e = 0; e < ENEMY_SLOTS; e++) {
      const int f = ENEMY_FIELD + e;
      // A slot behind the count that both sides changed differently keeps OURS's value, and no
      // conflict is said for it. With a merged list of 2, slots 0 and 1 come from the list and the
      // rest are chosen here.
      const bool theirs_rest = theirs_list || pick(b.fields[f], o.fields[f], t.fields[f]) == Pick::THEIRS;
      r.fields[f] = e < static_cast<int>(list.size()) ? list[e] : theirs_rest ? t.fields[f] : o.fields[f];
    }
    // Taken from the list and not merged as a number: if the base has 2 enemies and each side adds
    // a different one, the two counts agree on 3 while the list may hold another number.
    r.fields[ENEMY_COUNT_FIELD] = {static_cast<int>(list.size())};
  }

  Placed both_kept(const Object& b, const Object& o, const Object& t, int jo) {
    // Starting from OURS's object means that only a pick of THEIRS has to write anything.
    Object r = o;
    r.slot = b.slot;
    // For trigger points the loop stops before the count, so it merges x, stop scroll and at most
    // at once; the count and the enemies have to change together and are left to merge_enemies.
    const int fields = k_.has_enemies ? ENEMY_COUNT_FIELD : k_.shape.field_count;
    for (int f = 0; f < fields; f++) {
      const Pick p = pick(b.fields[f], o.fields[f], t.fields[f]);
      if (p == Pick::THEIRS) r.fields[f] = t.fields[f];
      if (p == Pick::CONFLICT) field_conflict(b, f, b, o, t);
    }
    if (k_.has_enemies) merge_enemies(b, o, t, r);
    ours_placement(o, &b);
    if (theirs_placed_past(t, &b)) {
      // The whole object goes back to OURS's, so THEIRS's edits of its other fields are dropped
      // along with the move.
      r = o;
      r.slot = b.slot;
    }
    // The mark lets keep_places_apart put the object back to OURS's; one that stands where OURS
    // has it is never undone.
    return Placed{r, jo, !same_place(k_.shape, r, o)};
  }

  void one_removed(const Object& b, const Object* o, const Object* t, int jo, std::vector<Placed>& merged) {
    // The caller passes exactly one of the two as non-null; this is the side that still has the
    // object.
    const Object& kept = o ? *o : *t;
    // The side that kept it did not touch it, so the removal stands and nothing is said.
    if (same_object(k_.shape, b, kept)) return;
    Json changed;
    const std::string text = changes(b, kept, changed);
    say(b, std::string(o ? "theirs removed it, ours changed " : "ours removed it, theirs changed ") + text,
        Json{{"what", "removed"}, {"removed_by", o ? "theirs" : "ours"}, {"changed", std::move(changed)}});
    // When OURS removed it, THEIRS's change lives on in the conflict's text alone and the object
    // stays out of the result.
    if (o) merged.push_back(Placed{*o, jo});
  }

  // What `other` did to base object `i`, for a report.
  std::string done_to(const Pairing& other, const std::vector<Object>& b, const std::vector<Object>& objects,
                      size_t i) const {
    if (other.of_base[i] != NONE) {
      Json ignored;
      return "changed " + changes(b[i], objects[other.of_base[i]], ignored);
    }
    // An object in a group has no single partner to compare with, so its changes cannot be listed
    // field by field.
    return other.base_group[i] != NONE ? "changed it" : "removed it";
  }

  // A group a side made while the other side changed one of its base
  // objects: which of the side's objects that one became is not known, so
  // OURS is kept and each candidate named.
  void say_uncertain(const char* side, const char* other_side, const Pairing& s, const Pairing& other,
                     const std::vector<Object>& b, const std::vector<Object>& objects,
                     const std::vector<Object>& other_objects) {
    for (size_t g = 0; g < s.group_base.size(); g++) {
      if (taken(s, other, static_cast<int>(g))) continue;
      std::string candidates;
      Json json = Json::array();
      for (const int j : s.group_side[g]) {
        candidates += (candidates.empty() ? "" : " or ") + k_.label(objects[j]);
        json.push_back(k_.identity(objects[j]));
      }
      for (const int i : s.group_base[g]) {
        // One conflict for each base object the other side touched; the untouched ones of the
        // group are passed over. The candidates are the same in each of them.
        if (other.unchanged[i]) continue;
        say(b[i],
            std::string(side) + " removed it or made it " + candidates + "; " + other_side + " " +
                done_to(other, b, other_objects, i) + "; ours kept",
            Json{{"what", "uncertain"}, {"side", side}, {"candidates", json}});
      }
    }
  }

  void theirs_addition(const Object& t, const std::vector<Object>& o, const Pairing& in_ours,
                       std::vector<char>& ours_matched, std::vector<Placed>& merged) {
    // Compared with OURS's additions alone, as an object paired with the base's was not added. The
    // search comes before the check against OURS's end, so an object both sides added alike is not
    // reported as lying past it.
    for (size_t j = 0; j < o.size(); j++)
      if (in_ours.of_side[j] == NONE && !ours_matched[j] && same_object(k_.shape, o[j], t)) {
        ours_matched[j] = 1;  // added alike: once
        return;
      }
    if (theirs_placed_past(t, nullptr)) return;
    // NONE records that OURS has no object to go back to, so undoing this one means erasing it.
    merged.push_back(Placed{t, NONE, true});
  }

  static int count_at(const ObjectShape& k, const std::vector<Object>& side, const Object& at) {
    int n = 0;
    for (const Object& o : side) n += same_place(k, o, at);
    return n;
  }

  // No two objects at one place unless a side had them there: what
  // THEIRS put where another stands goes back to OURS's, or away when
  // THEIRS added it.
  void keep_places_apart(std::vector<Placed>& merged, const std::vector<Object>& o, const std::vector<Object>& t) {
    // Starts over after each undo, because an erase shifts the indexes and an object put back to
    // OURS's place can meet another there. It ends because every undo removes one object marked as
    // placed by THEIRS, and none is ever added.
    for (bool undone = true; undone;) {
      undone = false;
      for (size_t i = 0; i < merged.size(); i++) {
        if (!merged[i].theirs_place) continue;
        // Refers into `merged`, so the report has to be made before the erase or the assignment
        // below.
        const Object& here = merged[i].object;
        const Object* other = nullptr;
        int count = 0;
        for (const Placed& p : merged)
          if (same_place(k_.shape, p.object, here)) {
            count++;
            if (&p != &merged[i]) other = &p.object;
          }
        // The greater number either side had at the place is allowed. One object in each side and
        // two in the merge gives 2 > 1 and is undone; if THEIRS itself has two there, 2 <= 2 and
        // both stay.
        if (count <= std::max(count_at(k_.shape, o, here), count_at(k_.shape, t, here))) continue;
        say(here, "theirs put " + k_.words_of(here) + " where ours has " + k_.words_of(*other) + "; ours kept",
            Json{{"what", "same_place"}, {"with", k_.identity(*other)}});
        if (merged[i].ours == NONE) {
          merged.erase(merged.begin() + static_cast<long>(i));
        } else {
          // Puts back OURS's whole object, not its place alone, and clears the mark by its
          // default, so that it is not examined again.
          merged[i] = Placed{o[merged[i].ours], merged[i].ours};
        }
        undone = true;
        break;
      }
    }
  }
};

template <typename Record>
using ToObject = Object (*)(const Record&, int);

// Compares the records as they lie in the array, unused slots and enemies behind the count
// included, so an equal result means that either side's array can stand for the other.
template <typename Record>
bool same_slots(const Record* a, const Record* b, int count, ToObject<Record> to_object) {
  for (int i = 0; i < count; i++)
    if (to_object(a[i], i).fields != to_object(b[i], i).fields) return false;
  return true;
}

void over_limit(const Kind& k, size_t count, std::vector<MergeConflict>& conflicts) {
  conflicts.push_back(MergeConflict{std::string(k.plural) + ": " + std::to_string(count) +
                                        " after merging, more than " + std::to_string(k.limit) + "; ours kept",
                                    Json{{"field", k.json_field}, {"count", count}}});
}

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

void merge_trigger_points(const Level& base, const Level& ours, const Level& theirs, Level& out,
                          std::vector<MergeConflict>& conflicts, bool& ours_placed_past) {
  const Sides sides{base, ours, theirs};
  // The list may already hold conflicts from other parts of the map, so only growth beyond this
  // size counts against copying a side whole.
  const size_t before = conflicts.size();
  ObjectMerge m(trigger_kind, sides, conflicts);
  const std::vector<Object> merged = m.merge(trigger_objects(base), trigger_objects(ours), trigger_objects(theirs));
  // Joined with the value passed in, so that a true set by an earlier merge is not lost.
  ours_placed_past = ours_placed_past || m.ours_placed_past;
  // A side that changed no slot gives the other side's slots as they are,
  // free ones and all; so do two sides with the same slots.
  std::memcpy(out.trigger_points, ours.trigger_points, sizeof out.trigger_points);
  auto same_as = [&](const Level& a, const Level& b) {
    return conflicts.size() == before &&
           same_slots(a.trigger_points, b.trigger_points, TRIGGER_POINT_SLOTS, trigger_object);
  };
  if (same_as(base, ours)) {
    std::memcpy(out.trigger_points, theirs.trigger_points, sizeof out.trigger_points);
    return;
  }
  if (same_as(base, theirs) || same_as(ours, theirs)) return;
  if (merged.size() > static_cast<size_t>(TRIGGER_POINT_SLOTS)) {
    over_limit(trigger_kind, merged.size(), conflicts);
    return;
  }
  for (size_t i = 0; i < static_cast<size_t>(TRIGGER_POINT_SLOTS); i++) {
    if (i < merged.size())
      out.trigger_points[i] = trigger_record(merged[i]);
    else
      free_trigger_point(out.trigger_points[i]);
  }
  // The merged list has additions behind the base's objects, whatever their x, so the order by x
  // has to be restored.
  sort_trigger_points(out.trigger_points, 0, TRIGGER_POINT_SLOTS - 1);
}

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
    // The count is compared apart from the records, because the same bytes with another count are
    // a different list of things.
    return conflicts.size() == before && a.thing_count == b.thing_count &&
           same_slots(a.things, b.things, THING_SLOTS, thing_object);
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
  // If OURS has 5 things and the merge 3, slots 3 and 4 are cleared of what the copy left there;
  // slots from 5 on keep OURS's bytes.
  for (size_t i = merged.size(); i < static_cast<size_t>(ours.thing_count); i++)
    out.things[i] = Thing{NOWHERE, NOWHERE, NOWHERE, 0, 0, 0};
  // The limit check above has bounded the size, so the cast does not cut it.
  out.thing_count = static_cast<uint8_t>(merged.size());
}

}  // namespace grimlot::map_tool
