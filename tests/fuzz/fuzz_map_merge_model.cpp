// libFuzzer entry: a model of the merge that knows the truth. The input
// drives a random base level and two scripts of the editor's edits (paint,
// resize; add, delete, move and change things and waves; append, delete,
// drop and change enemies), each object carrying a hidden identity the
// merge never sees (an object changed past all recognition, keeping
// neither its place nor anything of what it is, is one removed and one
// added in any map, and gets a new one). An oracle merges by those
// identities and records each disagreement of the sides where a report
// would name it. Every disagreement must be named by one of the merge's
// conflicts (more may be said); where the merge is clean its result must
// be the oracle's. Whatever it gives holds no two objects at one place
// that neither side had there. New places and values are fresh, so what
// one side did can be told from its map alone, except at a few places
// both sides may use.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "level/level.h"
#include "level/map_file.h"
#include "map_tool/engine/map_merge.h"

namespace {

using grimlot::EnemySlot;
using grimlot::Level;
using grimlot::Thing;
using grimlot::map_tool::Json;

constexpr int ROWS = grimlot::VIEW_ROWS;
constexpr int MIN_LENGTH = 20;
constexpr int MAX_LENGTH = 100;
constexpr int TILE_VALUES = 4;
constexpr int PLACE_STEP = 8;  // fresh places are multiples of it
constexpr int PLACES = 220;
constexpr int SHARED_PLACES[] = {83, 403, 723};  // places both sides may use
constexpr int THING_Z = 150;
constexpr int MAX_THINGS = 12;
constexpr int MAX_WAVES = 8;
constexpr int MAX_BASE_ENEMIES = 6;
constexpr int MAX_EDITS = 14;

struct ThingM {
  int id;
  Thing t;
};

struct EnemyM {
  int id;
  EnemySlot e;
};

struct WaveM {
  int id;
  int x;
  int stop;
  int max;
  std::vector<EnemyM> enemies;
};

struct Model {
  int length;
  std::vector<uint8_t> tiles;  // ROWS x length
  std::vector<ThingM> things;
  std::vector<WaveM> waves;
};

void require(bool holds) {
  if (!holds) std::abort();
}

// Everything new is told apart from everything else: identities, places
// and the values that say what an object is.
struct Fresh {
  FuzzedDataProvider& in;
  int id = 0;
  int value = 0;
  std::set<int> places;

  // A place both sides may use is never a base object's: one added there
  // could not be told from the base object changed.
  int place(bool may_share = true) {
    if (may_share && in.ConsumeIntegralInRange(0, 7) == 0)
      return SHARED_PLACES[in.ConsumeIntegralInRange<size_t>(0, std::size(SHARED_PLACES) - 1)];
    for (int at = in.ConsumeIntegralInRange(0, PLACES - 1);; at = (at + 1) % PLACES)
      if (places.insert(at * PLACE_STEP).second) return at * PLACE_STEP;
  }
  int number() { return ++value; }
  EnemyM enemy() {
    return EnemyM{
        ++id, EnemySlot{in.ConsumeIntegralInRange<uint8_t>(0, 23), 2, 0, static_cast<int16_t>(number()), 0, THING_Z}};
  }
  ThingM thing(int x) {
    return ThingM{++id, Thing{static_cast<int16_t>(x), 0, THING_Z, in.ConsumeIntegralInRange<uint8_t>(0, 6),
                              static_cast<uint8_t>(number() % 256), in.ConsumeIntegralInRange<uint8_t>(0, 6)}};
  }
  WaveM wave(int x) {
    WaveM w{++id, x, in.ConsumeBool(), number() % 256, {}};
    const int n = in.ConsumeIntegralInRange(0, MAX_BASE_ENEMIES);
    for (int e = 0; e < n; e++) w.enemies.push_back(enemy());
    return w;
  }
};

void resize(Model& m, int length) {
  std::vector<uint8_t> tiles(static_cast<size_t>(ROWS * length), grimlot::map_tool::EMPTY_TILE);
  for (int r = 0; r < ROWS; r++)
    for (int c = 0; c < std::min(length, m.length); c++) tiles[r * length + c] = m.tiles[r * m.length + c];
  m.length = length;
  m.tiles = std::move(tiles);
}

Model make_base(Fresh& f) {
  Model m{0, {}, {}, {}};
  resize(m, f.in.ConsumeIntegralInRange(MIN_LENGTH, MAX_LENGTH));
  for (uint8_t& t : m.tiles) t = static_cast<uint8_t>(f.value++ % TILE_VALUES);
  const int things = f.in.ConsumeIntegralInRange(0, MAX_THINGS);
  for (int i = 0; i < things; i++) m.things.push_back(f.thing(f.place(false)));
  const int waves = f.in.ConsumeIntegralInRange(0, MAX_WAVES);
  for (int i = 0; i < waves; i++) m.waves.push_back(f.wave(f.place(false)));
  return m;
}

template <typename T>
size_t pick_index(Fresh& f, const std::vector<T>& v) {
  return f.in.ConsumeIntegralInRange<size_t>(0, v.size() - 1);
}

void edit_wave(Fresh& f, WaveM& w) {
  switch (f.in.ConsumeIntegralInRange(0, 6)) {
    case 0: w.x = f.place(); break;
    case 1: w.stop = !w.stop; break;
    case 2: w.max = f.number() % 256; break;
    case 3:
      if (w.enemies.size() < static_cast<size_t>(grimlot::ENEMY_SLOTS)) w.enemies.push_back(f.enemy());
      break;
    case 4:
      if (!w.enemies.empty()) w.enemies.erase(w.enemies.begin() + static_cast<long>(pick_index(f, w.enemies)));
      break;
    case 5:
      if (!w.enemies.empty()) w.enemies.pop_back();
      break;
    default:
      if (!w.enemies.empty()) w.enemies[pick_index(f, w.enemies)].e.x = static_cast<int16_t>(f.number());
  }
}

void edit_thing(Fresh& f, Thing& t) {
  switch (f.in.ConsumeIntegralInRange(0, 3)) {
    case 0: t.x = static_cast<int16_t>(f.place()); break;
    case 1: t.type = f.in.ConsumeIntegralInRange<uint8_t>(0, 6); break;
    case 2: t.palette = static_cast<uint8_t>(f.number() % 256); break;
    default: t.contents = f.in.ConsumeIntegralInRange<uint8_t>(0, 6);
  }
}

void edit(Fresh& f, Model& m) {
  const int edits = f.in.ConsumeIntegralInRange(0, MAX_EDITS);
  for (int i = 0; i < edits; i++) {
    switch (f.in.ConsumeIntegralInRange(0, 7)) {
      case 0: m.tiles[pick_index(f, m.tiles)] = f.in.ConsumeIntegralInRange<uint8_t>(0, TILE_VALUES); break;
      case 1: resize(m, f.in.ConsumeIntegralInRange(MIN_LENGTH, MAX_LENGTH)); break;
      case 2:
        if (m.things.size() < static_cast<size_t>(MAX_THINGS)) m.things.push_back(f.thing(f.place()));
        break;
      case 3:
        if (!m.things.empty()) m.things.erase(m.things.begin() + static_cast<long>(pick_index(f, m.things)));
        break;
      case 4:
        if (!m.things.empty()) edit_thing(f, m.things[pick_index(f, m.things)].t);
        break;
      case 5:
        if (m.waves.size() < static_cast<size_t>(MAX_WAVES)) m.waves.push_back(f.wave(f.place()));
        break;
      case 6:
        if (!m.waves.empty()) m.waves.erase(m.waves.begin() + static_cast<long>(pick_index(f, m.waves)));
        break;
      default:
        if (!m.waves.empty()) edit_wave(f, m.waves[pick_index(f, m.waves)]);
    }
  }
}

// An object a side changed past all recognition (neither its place nor
// enough of what it is kept: two of a thing's type, palette and contents, a
// wave's "at most at once" or one of its enemies) is, in any map, one
// removed and another added: it gets a new identity.
bool recognisable(const ThingM& was, const ThingM& is) {
  const Thing& a = was.t;
  const Thing& b = is.t;
  return (a.x == b.x && a.y == b.y && a.z == b.z) ||
         (a.type == b.type) + (a.palette == b.palette) + (a.contents == b.contents) >= 2;
}

bool recognisable(const WaveM& was, const WaveM& is) {
  if (was.x == is.x || was.max == is.max) return true;
  for (const EnemyM& a : was.enemies)
    for (const EnemyM& b : is.enemies)
      if (grimlot::same_enemy(a.e, b.e)) return true;
  return false;
}

template <typename T>
void forget_unrecognisable(Fresh& f, const std::vector<T>& base, std::vector<T>& side) {
  for (T& o : side)
    for (const T& b : base)
      if (b.id == o.id && !recognisable(b, o)) o.id = ++f.id;
}

void to_level(const Model& m, Level& l) {
  grimlot::map_tool::make_empty_level(l);
  l.rows = ROWS;
  l.length = m.length;
  std::memcpy(l.tiles, m.tiles.data(), m.tiles.size());
  for (size_t i = 0; i < m.waves.size(); i++) {
    grimlot::TriggerPoint& tp = l.trigger_points[i];
    const WaveM& w = m.waves[i];
    tp.x = w.x;
    tp.stop_scroll = static_cast<uint8_t>(w.stop);
    tp.max_at_once = static_cast<uint8_t>(w.max);
    tp.enemy_count = static_cast<uint8_t>(w.enemies.size());
    for (size_t e = 0; e < w.enemies.size(); e++) tp.enemies[e] = w.enemies[e].e;
  }
  grimlot::sort_trigger_points(l.trigger_points, 0, grimlot::TRIGGER_POINT_SLOTS - 1);
  l.thing_count = static_cast<uint8_t>(m.things.size());
  for (size_t i = 0; i < m.things.size(); i++) l.things[i] = m.things[i].t;
}

// --- the oracle ---

using Row = std::vector<int>;

// One disagreement of the sides, as a report would name it: a cell by its
// column and row, the size, or an object by each place and type it has in
// the three maps (a report may name it as any side has it), with the field
// both changed; `what` is empty for the object as a whole (removed on one
// side and changed on the other, placed beyond the other side's reach,
// put where another stands) and "count" for a list over its limit.
struct Disagreement {
  std::string field;  // as the report's JSON says it: "tiles", "size", "things", "trigger_points"
  int column = 0;
  int row = 0;
  std::vector<Row> names;  // things {x, y, z, type}, trigger points {x}
  std::string what;
};

template <typename T>
const T* with_id(const std::vector<T>& v, int id) {
  for (const T& o : v)
    if (o.id == id) return &o;
  return nullptr;
}

// The three-way pick of one value; `clash` is set where both sides
// changed it differently.
template <typename T, typename Same>
T merged_value(const T& b, const T& o, const T& t, Same same, bool& clash) {
  if (same(o, t) || same(b, t)) return o;
  if (same(b, o)) return t;
  clash = true;
  return o;
}

template <typename T>
T merged_value(const T& b, const T& o, const T& t, bool& clash) {
  return merged_value(
      b, o, t, [](const T& p, const T& q) { return p == q; }, clash);
}

bool same_thing(const Thing& a, const Thing& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A list of objects with identities merged by them: a base object both
// kept is merged by `both`, one removed on one side and changed on the
// other clashes, the added ones follow (and clash when both sides added,
// with `additions_clash`). `clash` is told the object.
template <typename T, typename Both, typename Same, typename Clash>
std::vector<T> merge_by_id(const std::vector<T>& b, const std::vector<T>& o, const std::vector<T>& t, Both both,
                           Same same, Clash clash, bool additions_clash) {
  std::vector<T> out;
  for (const T& base : b) {
    const T* po = with_id(o, base.id);
    const T* pt = with_id(t, base.id);
    if (po && pt)
      out.push_back(both(base, *po, *pt));
    else if ((po || pt) && !same(base, po ? *po : *pt))
      clash(base);
  }
  bool ours_added = false;
  for (const std::vector<T>* side : {&o, &t})
    for (const T& x : *side)
      if (!with_id(b, x.id)) {
        if (side == &t && ours_added && additions_clash) clash(x);
        ours_added = ours_added || side == &o;
        out.push_back(x);
      }
  return out;
}

bool same_wave(const WaveM& a, const WaveM& b) {
  if (a.x != b.x || a.stop != b.stop || a.max != b.max || a.enemies.size() != b.enemies.size()) return false;
  for (size_t e = 0; e < a.enemies.size(); e++)
    if (a.enemies[e].id != b.enemies[e].id || !grimlot::same_enemy(a.enemies[e].e, b.enemies[e].e)) return false;
  return true;
}

Row name_of(const ThingM& m) { return Row{m.t.x, m.t.y, m.t.z, m.t.type}; }
Row name_of(const WaveM& w) { return Row{w.x}; }
int x_of(const ThingM& m) { return m.t.x; }
int x_of(const WaveM& w) { return w.x; }
Row place_of(const ThingM& m) { return Row{m.t.x, m.t.y, m.t.z}; }
Row place_of(const WaveM& w) { return Row{w.x}; }
bool in_reach(const ThingM& m, int length) { return grimlot::thing_in_reach(m.t.x, length); }
bool in_reach(const WaveM& w, int length) { return grimlot::trigger_point_in_reach(w.x, length); }

struct Truth {
  std::vector<Disagreement> found;
  Model m{0, {}, {}, {}};
};

// Merges by identity and records each disagreement.
class Oracle {
 public:
  Oracle(const Model& b, const Model& o, const Model& t) : b_(b), o_(o), t_(t) {}

  Truth merge() {
    merge_size_and_cells();
    merge_things();
    merge_waves();
    objects_beyond_reach(&Model::things, "things");
    objects_beyond_reach(&Model::waves, "trigger_points");
    new_stacks(&Model::things, "things");
    new_stacks(&Model::waves, "trigger_points");
    if (r_.m.things.size() > static_cast<size_t>(grimlot::THING_SLOTS))
      r_.found.push_back(Disagreement{"things", 0, 0, {}, "count"});
    if (r_.m.waves.size() > static_cast<size_t>(grimlot::TRIGGER_POINT_SLOTS))
      r_.found.push_back(Disagreement{"trigger_points", 0, 0, {}, "count"});
    return r_;
  }

 private:
  const Model& b_;
  const Model& o_;
  const Model& t_;
  Truth r_;

  template <typename T>
  std::vector<Row> names(std::vector<T> Model::*list, int id) const {
    std::vector<Row> out;
    for (const Model* m : {&b_, &o_, &t_})
      if (const T* p = with_id(m->*list, id)) out.push_back(name_of(*p));
    return out;
  }

  template <typename T>
  void object(std::vector<T> Model::*list, const char* field, int id, const std::string& what) {
    r_.found.push_back(Disagreement{field, 0, 0, names(list, id), what});
  }

  // A field of an object: its merged value, the clash recorded.
  template <typename T, typename O>
  T field_of(const T& b, const T& o, const T& t, std::vector<O> Model::*list, const char* field, int id,
             const char* what) {
    bool clash = false;
    const T v = merged_value(b, o, t, clash);
    if (clash) object(list, field, id, what);
    return v;
  }

  void merge_size_and_cells() {
    bool size_clash = false;
    resize(r_.m, merged_value(b_.length, o_.length, t_.length, size_clash));
    if (size_clash) r_.found.push_back(Disagreement{"size", 0, 0, {}, ""});
    const int widest = std::max({b_.length, o_.length, t_.length});
    for (int row = 0; row < ROWS; row++)
      for (int c = 0; c < widest; c++) {
        auto at = [&](const Model& m, int fallback) { return c < m.length ? m.tiles[row * m.length + c] : fallback; };
        const int bv = at(b_, grimlot::map_tool::EMPTY_TILE);
        const int ov = at(o_, bv);
        const int tv = at(t_, bv);
        bool clash = false;
        const int v = merged_value(bv, ov, tv, clash);
        if (c < r_.m.length)
          r_.m.tiles[row * r_.m.length + c] = static_cast<uint8_t>(v);
        else
          clash = ov != bv || tv != bv;
        if (clash) r_.found.push_back(Disagreement{"tiles", c, row, {}, ""});
      }
  }

  void merge_things() {
    const auto same_thing_m = [](const ThingM& p, const ThingM& q) { return same_thing(p.t, q.t); };
    const auto things = &Model::things;
    r_.m.things = merge_by_id(
        b_.things, o_.things, t_.things,
        [&](const ThingM& bt, const ThingM& ot, const ThingM& tt) {
          ThingM m = ot;
          m.t.x = field_of(bt.t.x, ot.t.x, tt.t.x, things, "things", bt.id, "x");
          m.t.type = field_of(bt.t.type, ot.t.type, tt.t.type, things, "things", bt.id, "type");
          m.t.palette = field_of(bt.t.palette, ot.t.palette, tt.t.palette, things, "things", bt.id, "palette");
          m.t.contents = field_of(bt.t.contents, ot.t.contents, tt.t.contents, things, "things", bt.id, "contents");
          return m;
        },
        same_thing_m, [&](const ThingM& x) { object(things, "things", x.id, ""); }, false);
  }

  void merge_waves() {
    const auto same_enemy_m = [](const EnemyM& p, const EnemyM& q) { return grimlot::same_enemy(p.e, q.e); };
    const auto waves = &Model::waves;
    r_.m.waves = merge_by_id(
        b_.waves, o_.waves, t_.waves,
        [&](const WaveM& bw, const WaveM& ow, const WaveM& tw) {
          const auto enemies_clash = [&](const EnemyM&) { object(waves, "trigger_points", bw.id, "enemies"); };
          WaveM w = ow;
          w.x = field_of(bw.x, ow.x, tw.x, waves, "trigger_points", bw.id, "x");
          w.stop = field_of(bw.stop, ow.stop, tw.stop, waves, "trigger_points", bw.id, "stop_scroll");
          w.max = field_of(bw.max, ow.max, tw.max, waves, "trigger_points", bw.id, "at_most_at_once");
          w.enemies = merge_by_id(
              bw.enemies, ow.enemies, tw.enemies,
              [&](const EnemyM& be, const EnemyM& oe, const EnemyM& te) {
                bool clash = false;
                const EnemyM e = merged_value(be, oe, te, same_enemy_m, clash);
                if (clash) enemies_clash(be);
                return e;
              },
              same_enemy_m, enemies_clash, true);
          if (w.enemies.size() > static_cast<size_t>(grimlot::ENEMY_SLOTS)) enemies_clash(w.enemies.front());
          return w;
        },
        same_wave, [&](const WaveM& x) { object(waves, "trigger_points", x.id, ""); }, false);
  }

  // What a side placed (added, or moved) beyond the reach of the other
  // side's new length.
  template <typename T>
  void objects_beyond_reach(std::vector<T> Model::*list, const char* field) {
    for (const auto& [side, other] : {std::pair(&o_, &t_), std::pair(&t_, &o_)}) {
      if (other->length == b_.length || other->length == side->length) continue;
      for (const T& o : side->*list) {
        const T* was = with_id(b_.*list, o.id);
        if ((!was || x_of(*was) != x_of(o)) && !in_reach(o, other->length)) object(list, field, o.id, "");
      }
    }
  }

  template <typename T>
  static int count_at(const std::vector<T>& v, const Row& place) {
    int n = 0;
    for (const T& o : v) n += place_of(o) == place;
    return n;
  }

  // More objects at one place than either side has there: each of them is
  // in the disagreement.
  template <typename T>
  void new_stacks(std::vector<T> Model::*list, const char* field) {
    std::set<Row> said;
    for (const T& here : r_.m.*list) {
      const Row place = place_of(here);
      if (said.count(place) ||
          count_at(r_.m.*list, place) <= std::max(count_at(o_.*list, place), count_at(t_.*list, place)))
        continue;
      said.insert(place);
      Disagreement d{field, 0, 0, {}, ""};
      for (const T& o : r_.m.*list)
        if (place_of(o) == place)
          for (const Row& n : names(list, o.id)) d.names.push_back(n);
      r_.found.push_back(d);
    }
  }
};

// --- what the merge gave, compared ---

// Whether a report's object (`json` holds a thing's type and x, y, z, or
// a trigger point's x) is one the disagreement names.
bool is_named(const Json& json, const Disagreement& d) {
  const bool thing = d.field == "things";
  bool place = false;
  bool type = !thing;
  for (const Row& n : d.names) {
    place = place || (json["x"] == n[0] && (!thing || (json["y"] == n[1] && json["z"] == n[2])));
    type = type || json["type"] == n[3];
  }
  return place && type;
}

// The object a report is about, or one it says a side may have made.
bool names_object(const Json& json, const Disagreement& d) {
  if (is_named(json, d)) return true;
  const Json candidates = json.value("candidates", Json::array());
  return std::any_of(candidates.begin(), candidates.end(), [&](const Json& c) { return is_named(c, d); });
}

// Reports that concern an object as a whole, whichever field is at stake.
constexpr const char* WHOLE_OBJECT[] = {"removed", "uncertain", "same_place", "past_ours_end", "past_theirs_end"};

bool names(const grimlot::map_tool::MergeConflict& c, const Disagreement& d) {
  const Json& j = c.json;
  if (j.value("field", "") != d.field) return false;
  if (d.field == "tiles")
    return j["column"] <= d.column && d.column < j["column"].get<int>() + j["width"].get<int>() && j["row"] <= d.row &&
           d.row < j["row"].get<int>() + j["height"].get<int>();
  if (d.field == "size") return true;
  if (d.what == "count") return j.contains("count") && !j.contains("x");
  if (!j.contains("x") || !names_object(j, d)) return false;
  const std::string what = j.value("what", "");
  return d.what.empty() || what == d.what || std::count(std::begin(WHOLE_OBJECT), std::end(WHOLE_OBJECT), what) > 0;
}

std::vector<Row> wave_rows(const Level& l) {
  std::vector<Row> out;
  for (const grimlot::TriggerPoint& tp : l.trigger_points) {
    if (tp.x == grimlot::FREE_TRIGGER_X) continue;
    Row r{tp.x, tp.stop_scroll, tp.max_at_once, tp.enemy_count};
    for (int e = 0; e < tp.enemy_count; e++) {
      const EnemySlot& s = tp.enemies[e];
      r.insert(r.end(), {s.kind, s.entrance, s.difficulty, s.x, s.y, s.z});
    }
    out.push_back(r);
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<Row> thing_rows(const Level& l) {
  std::vector<Row> out;
  for (int i = 0; i < l.thing_count; i++) {
    const Thing& t = l.things[i];
    out.push_back(Row{t.x, t.y, t.z, t.type, t.palette, t.contents});
  }
  std::sort(out.begin(), out.end());
  return out;
}

// How many objects share each place, at most.
template <typename Place>
int most_at_one_place(const std::vector<Row>& rows, Place place) {
  std::vector<Row> places;
  for (const Row& r : rows) places.push_back(place(r));
  std::sort(places.begin(), places.end());
  int most = 0;
  for (size_t i = 0, run = 0; i < places.size(); i++) {
    run = i > 0 && places[i] == places[i - 1] ? run + 1 : 1;
    most = std::max(most, static_cast<int>(run));
  }
  return most;
}

Level levels[5];
Level& merged = levels[3];
Level& expected = levels[4];

void require_no_new_stack(std::vector<Row> (*rows)(const Level&), Row (*place)(const Row&)) {
  const int allowed = std::max(most_at_one_place(rows(levels[1]), place), most_at_one_place(rows(levels[2]), place));
  require(most_at_one_place(rows(merged), place) <= std::max(allowed, 1));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  Fresh fresh{in};
  const Model base = make_base(fresh);
  Model ours = base;
  Model theirs = base;
  edit(fresh, ours);
  edit(fresh, theirs);
  for (Model* side : {&ours, &theirs}) {
    forget_unrecognisable(fresh, base.things, side->things);
    forget_unrecognisable(fresh, base.waves, side->waves);
  }
  const Model* models[3] = {&base, &ours, &theirs};
  for (int i = 0; i < 3; i++) to_level(*models[i], levels[i]);
  const std::vector<grimlot::map_tool::MergeConflict> conflicts =
      grimlot::map_tool::merge_levels(levels[0], levels[1], levels[2], merged);
  require_no_new_stack(thing_rows, [](const Row& r) { return Row(r.begin(), r.begin() + 3); });
  require_no_new_stack(wave_rows, [](const Row& r) { return Row{r[0]}; });
  const Truth truth = Oracle(base, ours, theirs).merge();
  for (const Disagreement& d : truth.found)
    require(std::any_of(conflicts.begin(), conflicts.end(),
                        [&](const grimlot::map_tool::MergeConflict& c) { return names(c, d); }));
  if (!conflicts.empty()) return 0;
  to_level(truth.m, expected);
  require(merged.length == expected.length);
  require(std::memcmp(merged.tiles, expected.tiles, static_cast<size_t>(ROWS * expected.length)) == 0);
  require(thing_rows(merged) == thing_rows(expected));
  require(wave_rows(merged) == wave_rows(expected));
  return 0;
}
