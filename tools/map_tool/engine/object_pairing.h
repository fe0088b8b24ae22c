// How a side's trigger points or things are told apart from the base's:
// which object each base object became, and where that cannot be known
// for certain. The merge chooses nothing the pairing leaves open.
#pragma once

#include <array>
#include <vector>

#include "level/level.h"

namespace grimlot::map_tool {

// An object is a row of fields, each of up to six numbers (an enemy entry
// is one field), so trigger points and things share one merge.
constexpr int MAX_PARTS = 6;
constexpr int MAX_FIELDS = 4 + ENEMY_SLOTS;

using Value = std::array<int, MAX_PARTS>;

struct Object {
  std::array<Value, MAX_FIELDS> fields{};
  int slot = 0;  // its slot in the side it comes from
  int x() const { return fields[0][0]; }
};

// Which fields of a kind of object say what. Fields [0, place_fields) are
// its place, the rest what it is. A field `in_use` is false for data the
// game does not read. `alike` says whether two objects share enough of what
// they are that one could have become the other by a move and an edit.
struct ObjectShape {
  int field_count;
  int place_fields;
  bool (*in_use)(const Object&, int field);
  bool (*alike)(const Object&, const Object&);
};

// Equal in fields [first, last), data the game does not read aside.
bool same_in_use(const ObjectShape& k, const Object& a, const Object& b, int first, int last);
inline bool same_object(const ObjectShape& k, const Object& a, const Object& b) {
  return same_in_use(k, a, b, 0, k.field_count);
}
inline bool same_place(const ObjectShape& k, const Object& a, const Object& b) {
  return same_in_use(k, a, b, 0, k.place_fields);
}

constexpr int NONE = -1;

// One side's objects against the base's. An object left unchanged is
// paired; so is one changed in its place alone or in what it is alone, when
// of all candidates it is the closest (fewest fields changed) to its base
// object and the base object the closest to it, with no tie either way. Objects that could pair more than one way, or
// only by changing both where and what they are, form a group: the side removed the group's base objects and added its
// own, and which became which is not known.
struct Pairing {
  std::vector<int> of_base;     // per base object: the side's index, or NONE
  std::vector<char> unchanged;  // per base object: paired with its equal
  std::vector<int> base_group;  // per base object: its group, or NONE
  std::vector<int> of_side;     // per side object: the base's index, or NONE
  std::vector<int> side_group;  // per side object: its group, or NONE
  std::vector<std::vector<int>> group_base;
  std::vector<std::vector<int>> group_side;
};

Pairing pair_objects(const ObjectShape& k, const std::vector<Object>& base, const std::vector<Object>& side);

// A stretch of a list both sides changed differently, from base index `at`.
struct ListClash {
  int at;
  std::vector<Value> base;
  std::vector<Value> ours;
  std::vector<Value> theirs;
};

// A three-way merge of lists as a sequence diff finds their insertions and
// deletions: a stretch only one side changed is taken from it, one both
// changed alike once; where both changed it differently OURS's stretch is
// kept and the clash added to `clashes`.
std::vector<Value> merge_lists(const std::vector<Value>& base, const std::vector<Value>& ours,
                               const std::vector<Value>& theirs, std::vector<ListClash>& clashes);

}  // namespace grimlot::map_tool
