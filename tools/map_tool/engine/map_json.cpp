// The lossless JSON form of a map: every byte the reader keeps, written
// and read back field by field with the field named in each refusal.
#include "map_tool/engine/map_json.h"

#include <cctype>
#include <cstring>
#include <set>
#include <vector>

#include "level/file_names.h"
#include "level/map_file.h"

namespace grimlot::map_tool {
namespace {

// Turns a level into JSON text and back. On the way out the level's records become an ordered
// document, which layout prints with short flat values on one line. On the way in the raw text is
// first scanned for syntax errors and repeated keys; then the document is built and the field
// readers copy it into the level, checking shape and range before they store a value. They share
// one Refusal, and the first failure ends the reading. An object's fields must be checked for
// presence before they are fetched, because fetching a missing key throws.
constexpr size_t FLAT_OBJECT_MEMBERS = 8;  // an enemy or a thing fits on a line; the attributes do not
// One byte less than the buffer, so a name read from JSON leaves at least one zero at the end.
constexpr int NAME_CHARS = NAME_BYTES - 1;

// The top-level fields, in the order they are written.
constexpr const char* TOP_FIELDS[] = {"tile_set",       "next_scene",  "background", "music", "attributes",
                                      "trigger_points", "thing_count", "things",     "tiles"};
constexpr const char* TRIGGER_FIELDS[] = {"stop_scroll", "x", "max_at_once", "enemy_count", "enemies"};
constexpr const char* ENEMY_FIELDS[] = {"kind", "entrance", "difficulty", "x", "y", "z"};
constexpr const char* THING_FIELDS[] = {"x", "y", "z", "type", "palette", "contents"};

constexpr long U8_MAX = 255;
constexpr long S16_MIN = -32768;
constexpr long S16_MAX = 32767;
constexpr long U16_MAX = 65535;

// The member limit holds for objects only. An array of plain values is flat at any length, which
// keeps a long tile row on one line.
bool is_flat(const Json& v) {
  if (v.is_object() && v.size() > FLAT_OBJECT_MEMBERS) return false;
  for (const auto& item : v) {
    if (item.is_structured()) return false;
  }
  return true;
}

// Compact output with non-ASCII characters left unescaped. The replace handler puts U+FFFD in
// place of invalid UTF-8, where the default handler would throw.
std::string scalar(const Json& v) { return v.dump(-1, ' ', false, Json::error_handler_t::replace); }

// Appends v at the current position and leaves the line break after it to the caller. The parent
// has already written the padding and key, so indent only matters for the members and the closing
// bracket. An object whose one member "a" is the array 1, 2 takes three lines: the brace, the
// padded member with its array inline, and the closing brace.
void layout(const Json& v, int indent, std::string& out) {
  if (!v.is_structured()) {
    out += scalar(v);
    return;
  }
  const bool object = v.is_object();
  const char* open = object ? "{" : "[";
  const char* close = object ? "}" : "]";
  if (v.empty() || is_flat(v)) {
    out += open;
    const char* sep = "";
    for (auto it = v.begin(); it != v.end(); ++it) {
      out += sep;
      // Keys go through scalar as well, which gives them their quotes and escapes.
      if (object) out += scalar(Json(it.key())) + ": ";
      out += scalar(*it);
      sep = ", ";
    }
    out += close;
    return;
  }
  const std::string pad(static_cast<size_t>(indent + 2), ' ');
  out += open;
  out += "\n";
  for (auto it = v.begin(); it != v.end(); ++it) {
    out += pad;
    if (object) out += scalar(Json(it.key())) + ": ";
    layout(*it, indent + 2, out);
    // JSON allows no comma after the last member, hence the look at the next iterator.
    if (std::next(it) != v.end()) out += ",";
    out += "\n";
  }
  out += std::string(static_cast<size_t>(indent), ' ') + close;
}

Json tiles_to_json(const Level& lvl) {
  Json rows = Json::array();
  for (int r = 0; r < lvl.rows; r++) {
    Json row = Json::array();
    // Cells lie row after row with no gap: at length 10, row 2 column 3 is index 23. Cells past
    // rows times length are not written.
    for (int c = 0; c < lvl.length; c++) row.push_back(lvl.tiles[r * lvl.length + c]);
    rows.push_back(std::move(row));
  }
  return rows;
}

// Writes all slots, free trigger points and enemies past enemy_count included, because the reader
// demands full arrays. An x of -1 comes out as 65535, the top of the range the reader accepts for
// it.
Json trigger_points_to_json(const Level& lvl) {
  Json out = Json::array();
  for (const TriggerPoint& tp : lvl.trigger_points) {
    Json enemies = Json::array();
    for (const EnemySlot& e : tp.enemies)
      enemies.push_back(Json{{"kind", e.kind},
                             {"entrance", e.entrance},
                             {"difficulty", e.difficulty},
                             {"x", e.x},
                             {"y", e.y},
                             {"z", e.z}});
    out.push_back(Json{{"stop_scroll", tp.stop_scroll},
                       {"x", tp.x & 0xFFFF},  // the file keeps the low 16 bits
                       {"max_at_once", tp.max_at_once},
                       {"enemy_count", tp.enemy_count},
                       {"enemies", std::move(enemies)}});
  }
  return out;
}

// Slots past thing_count are written too, so their contents are not lost and the array has the
// fixed size that things() requires.
Json things_to_json(const Level& lvl) {
  Json out = Json::array();
  for (const Thing& t : lvl.things)
    out.push_back(
        Json{{"x", t.x}, {"y", t.y}, {"z", t.z}, {"type", t.type}, {"palette", t.palette}, {"contents", t.contents}});
  return out;
}

// The reading of the JSON stops at the first field that is missing,
// unknown, of the wrong kind or out of its range; this names it.
struct Refusal {
  // Empty as long as nothing has been refused.
  std::string text;
};

// Keeps the first text and ignores later ones. It returns false in all cases, so a reader can
// record the reason and leave in one statement.
bool fail(Refusal& r, const std::string& text) {
  if (r.text.empty()) r.text = text;
  return false;
}

// `obj` must be an object holding exactly `fields`.
template <size_t N>
bool object_with(Refusal& r, const Json& obj, const std::string& where, const char* const (&fields)[N]) {
  // An empty where stands for the document itself, so its fields are named without a leading dot:
  // "music", but "trigger_points[3].x" further down.
  if (!obj.is_object()) return fail(r, (where.empty() ? std::string("the map") : where) + " must be an object");
  // Missing fields are looked for before unknown ones, so a misspelt key is reported by the name
  // that was expected.
  for (const char* f : fields)
    if (!obj.contains(f)) return fail(r, "missing field " + where + (where.empty() ? "" : ".") + f);
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    bool known = false;
    for (const char* f : fields) known = known || it.key() == f;
    if (!known) return fail(r, "unknown field " + where + (where.empty() ? "" : ".") + it.key());
  }
  return true;
}

// Stores v in out if it is an integer from low to high. A value such as 1.0 is refused because the
// parser holds it as a float. The bound high must not be negative, since it is cast to unsigned
// for the first comparison.
bool number(Refusal& r, const Json& v, const std::string& where, long low, long high, long* out) {
  const std::string range = " must be a whole number from " + std::to_string(low) + " to " + std::to_string(high);
  // Unsigned has to be tested first: the library's integer test is true for unsigned values as
  // well, and reading a huge one as int64_t would turn it negative. Both branches compare in 64
  // bits before narrowing to long.
  if (v.is_number_unsigned()) {
    const auto u = v.get<uint64_t>();
    if (u > static_cast<uint64_t>(high)) return fail(r, where + range);
    *out = static_cast<long>(u);
  } else if (v.is_number_integer()) {
    const auto s = v.get<int64_t>();
    if (s < low || s > high) return fail(r, where + range);
    *out = static_cast<long>(s);
  } else {
    return fail(r, where + range);
  }
  // The unsigned branch has only checked the upper bound, so the lower one is checked here.
  if (*out < low) return fail(r, where + range);
  return true;
}

// The key must be present, which object_with establishes before the callers come here. The range
// passed in has to fit T, or the cast would change the value.
template <typename T>
bool field(Refusal& r, const Json& obj, const std::string& where, const char* key, long low, long high, T* out) {
  long v = 0;
  if (!number(r, obj.at(key), where + (where.empty() ? "" : ".") + key, low, high, &v)) return false;
  *out = static_cast<T>(v);
  return true;
}

// The size must match exactly; a shorter array is refused rather than filled up, since the slots
// have a fixed number.
bool array_of(Refusal& r, const Json& v, const std::string& where, size_t size) {
  if (!v.is_array() || v.size() != size) return fail(r, where + " must be an array of " + std::to_string(size));
  return true;
}

// Decodes the UTF-8 text into one byte per character, the reverse of name_to_json. The buffer is
// written only after all checks have passed, so a refused name leaves it as it was.
bool name(Refusal& r, const Json& v, const char* where, char* out) {
  if (!v.is_string()) return fail(r, std::string(where) + " must be a text");
  const std::string text = v.get<std::string>();
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < text.size(); i++) {
    const auto c = static_cast<uint8_t>(text[i]);
    if (c < 0x80) {
      bytes.push_back(c);
    } else if ((c & 0xE0) == 0xC0 && c <= 0xC3 && i + 1 < text.size()) {
      // Lead bytes up to 0xC3 cover the characters to U+00FF. For U+00C9, stored as C3 89, the low
      // two bits of C3 give 0xC0 and the low six bits of 89 give 0x09, together 0xC9.
      bytes.push_back(static_cast<uint8_t>((c & 0x03) << 6 | (static_cast<uint8_t>(text[++i]) & 0x3F)));
    } else {
      return fail(r, std::string(where) + " holds a character beyond U+00FF");
    }
  }
  // Counts decoded bytes, so an accented letter takes one place although it is two bytes in the
  // text.
  if (bytes.size() > static_cast<size_t>(NAME_CHARS))
    return fail(r, std::string(where) + " is longer than " + std::to_string(NAME_CHARS) + " characters");
  // The writer puts names in capitals, so a small letter would not come back.
  for (const uint8_t b : bytes)
    if (static_cast<uint8_t>(ascii_upper(b)) != b)
      return fail(r, std::string(where) + " holds small letters; a map holds names in capitals");
  // Zeroing the whole buffer first matters because names are compared elsewhere over all
  // NAME_BYTES, padding included.
  std::memset(out, 0, NAME_BYTES);
  std::memcpy(out, bytes.data(), bytes.size());
  return true;
}

bool tiles(Refusal& r, const Json& v, Level& out) {
  if (!v.is_array() || v.empty()) return fail(r, "tiles must be an array of tile rows");
  // Row 0 sets the length for the whole map. Anything but an array gives 0 here and is refused
  // with the empty row.
  const size_t length = v[0].is_array() ? v[0].size() : 0;
  if (length == 0) return fail(r, "tiles[0] must be a row of at least one tile");
  // Must come before the first write to out.tiles. Row 0's length is enough for the product
  // because a row of another length is refused before its cells are stored.
  if (v.size() * length > static_cast<size_t>(MAX_LEVEL_CELLS))
    return fail(r, "tiles hold more than " + std::to_string(MAX_LEVEL_CELLS) + " cells");
  size_t cell = 0;
  for (size_t row = 0; row < v.size(); row++) {
    const std::string where = "tiles[" + std::to_string(row) + "]";
    if (!v[row].is_array() || v[row].size() != length)
      return fail(r, where + " must be a row of " + std::to_string(length) + " tiles, as long as row 0");
    for (size_t c = 0; c < length; c++) {
      long t = 0;
      if (!number(r, v[row][c], where + "[" + std::to_string(c) + "]", 0, TILE_COUNT - 1, &t)) return false;
      out.tiles[cell++] = static_cast<uint8_t>(t);
    }
  }
  // The size is set only once all cells have been accepted, so a refused grid does not change rows
  // or length.
  out.rows = static_cast<int32_t>(v.size());
  out.length = static_cast<int32_t>(length);
  return true;
}

bool trigger_points(Refusal& r, const Json& v, Level& out) {
  if (!array_of(r, v, "trigger_points", TRIGGER_POINT_SLOTS)) return false;
  for (int t = 0; t < TRIGGER_POINT_SLOTS; t++) {
    const std::string where = "trigger_points[" + std::to_string(t) + "]";
    const Json& j = v[static_cast<size_t>(t)];
    TriggerPoint& tp = out.trigger_points[t];
    // The order of the chain matters: object_with proves the keys exist, and array_of proves the
    // size of enemies before the loop indexes it. An enemy_count above ENEMY_SLOTS is refused, so
    // it can serve as a loop bound.
    if (!object_with(r, j, where, TRIGGER_FIELDS) || !field(r, j, where, "stop_scroll", 0, U8_MAX, &tp.stop_scroll) ||
        !field(r, j, where, "x", 0, U16_MAX, &tp.x) || !field(r, j, where, "max_at_once", 0, U8_MAX, &tp.max_at_once) ||
        !field(r, j, where, "enemy_count", 0, ENEMY_SLOTS, &tp.enemy_count) ||
        !array_of(r, j.at("enemies"), where + ".enemies", ENEMY_SLOTS))
      return false;
    // Runs over all enemy slots, not just the first enemy_count, so unused ones must be present
    // and in range too.
    for (int e = 0; e < ENEMY_SLOTS; e++) {
      const std::string at = where + ".enemies[" + std::to_string(e) + "]";
      const Json& ej = j.at("enemies")[static_cast<size_t>(e)];
      EnemySlot& s = tp.enemies[e];
      if (!object_with(r, ej, at, ENEMY_FIELDS) || !field(r, ej, at, "kind", 0, U8_MAX, &s.kind) ||
          !field(r, ej, at, "entrance", 0, U8_MAX, &s.entrance) ||
          !field(r, ej, at, "difficulty", 0, U8_MAX, &s.difficulty) || !field(r, ej, at, "x", S16_MIN, S16_MAX, &s.x) ||
          !field(r, ej, at, "y", S16_MIN, S16_MAX, &s.y) || !field(r, ej, at, "z", S16_MIN, S16_MAX, &s.z))
        return false;
    }
  }
  return true;
}

bool things(Refusal& r, const Json& v, Level& out) {
  if (!array_of(r, v, "things", THING_SLOTS)) return false;
  // Checks all slots whatever thing_count says; map_from_json reads that count separately.
  for (int i = 0; i < THING_SLOTS; i++) {
    const std::string where = "things[" + std::to_string(i) + "]";
    const Json& j = v[static_cast<size_t>(i)];
    Thing& t = out.things[i];
    if (!object_with(r, j, where, THING_FIELDS) || !field(r, j, where, "x", S16_MIN, S16_MAX, &t.x) ||
        !field(r, j, where, "y", S16_MIN, S16_MAX, &t.y) || !field(r, j, where, "z", S16_MIN, S16_MAX, &t.z) ||
        !field(r, j, where, "type", 0, U8_MAX, &t.type) || !field(r, j, where, "palette", 0, U8_MAX, &t.palette) ||
        !field(r, j, where, "contents", 0, U8_MAX, &t.contents))
      return false;
  }
  return true;
}

// The keys are computed from the labels in attribute_fields, so the fixed lists that object_with
// takes do not serve here. Unknown keys are refused before missing ones, the other way round from
// object_with.
bool attributes(Refusal& r, const Json& v, Level& out) {
  if (!v.is_object()) return fail(r, "attributes must be an object");
  for (auto it = v.begin(); it != v.end(); ++it) {
    bool known = false;
    for (const AttributeField& a : attribute_fields) known = known || it.key() == attribute_key(a.label);
    if (!known) return fail(r, "unknown field attributes." + it.key());
  }
  for (const AttributeField& a : attribute_fields) {
    const std::string key = attribute_key(a.label);
    if (!v.contains(key)) return fail(r, "missing field attributes." + key);
    // An attribute that is neither S8 nor S16 wide takes 0 to 255.
    long low = 0;
    long high = U8_MAX;
    if (a.width == AttributeWidth::S8) {
      low = -128;
      high = 127;
    } else if (a.width == AttributeWidth::S16) {
      low = S16_MIN;
      high = S16_MAX;
    }
    long value = 0;
    if (!number(r, v.at(key), "attributes." + key, low, high, &value)) return false;
    out.*a.field = static_cast<int>(value);
  }
  return true;
}

// Reads the text once without building the document, to find where it
// stops being JSON or names a field twice (the document would keep only the
// last), with the field's place in the refusals' own notation.
struct StructureProbe : nlohmann::json_sax<Json> {
  // One open object or array. The key set belongs to a single object, so two enemies may both have
  // an "x" without counting as a duplicate.
  struct Frame {
    bool object;
    long index;       // of the array's current member
    std::string key;  // of the object's current member
    std::set<std::string> keys;
  };
  std::vector<Frame> levels;
  std::string syntax;
  std::string duplicate;

  // Called for each value as it begins. In an array it moves the index on, from -1 to 0 for the
  // first member; in an object the place comes from key() instead.
  bool value() {
    if (!levels.empty() && !levels.back().object) levels.back().index++;
    return true;
  }
  // Joins the open levels from the outside in. The key "trigger_points", the index 3 and the key
  // "x" give "trigger_points[3].x".
  std::string place() const {
    std::string at;
    for (const Frame& l : levels)
      at += l.object ? (at.empty() ? "" : ".") + l.key : "[" + std::to_string(l.index) + "]";
    return at;
  }
  bool null() override { return value(); }
  bool boolean(bool) override { return value(); }
  bool number_integer(number_integer_t) override { return value(); }
  bool number_unsigned(number_unsigned_t) override { return value(); }
  bool number_float(number_float_t, const string_t&) override { return value(); }
  bool string(string_t&) override { return value(); }
  bool binary(binary_t&) override { return value(); }
  bool start_object(std::size_t) override {
    // The container counts as a member of its parent, so this must run before the push makes the
    // new frame the last one.
    value();
    levels.push_back(Frame{true, -1, "", {}});
    return true;
  }
  bool key(string_t& k) override {
    // The key is stored before the duplicate test so that place() ends with the repeated key.
    // Returning false stops the parser.
    levels.back().key = k;
    if (levels.back().keys.insert(k).second) return true;
    duplicate = place();
    return false;
  }
  bool end_object() override {
    levels.pop_back();
    return true;
  }
  bool start_array(std::size_t) override {
    value();
    levels.push_back(Frame{false, -1, "", {}});
    return true;
  }
  bool end_array() override {
    levels.pop_back();
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
    syntax = ex.what();
    return false;
  }
};

}  // namespace

// Lowers letters and turns a run of other characters into one underscore. The underscore is added
// only when a further letter or digit follows, so none stands at the start or end.
std::string attribute_key(const char* label) {
  std::string key;
  bool gap = false;
  for (const char* p = label; *p; p++) {
    // The cast is needed because isalnum and tolower are undefined for negative char values other
    // than EOF.
    if (std::isalnum(static_cast<unsigned char>(*p))) {
      if (gap && !key.empty()) key += '_';
      key += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
      gap = false;
    } else {
      gap = true;
    }
  }
  return key;
}

// Zeros between other bytes are kept; only those at the end are dropped.
std::string name_to_json(const char* name) {
  // The bytes after the last non-zero one are the buffer's padding.
  int n = NAME_CHARS;
  while (n > 0 && name[n - 1] == 0) n--;
  std::string text;
  for (int i = 0; i < n; i++) {
    const auto c = static_cast<uint8_t>(name[i]);
    if (c < 0x80) {
      text += static_cast<char>(c);
    } else {
      // The shift binds tighter than the or. Byte 0xC9 gives 0xC0 | 3 = 0xC3 here and 0x80 | 0x09
      // = 0x89 next.
      text += static_cast<char>(0xC0 | c >> 6);
      text += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return text;
}

std::string layout_json(const Json& value) {
  std::string out;
  layout(value, 0, out);
  out += "\n";
  return out;
}

std::string map_to_json(const Level& lvl) {
  Json attributes = Json::object();
  // Two labels that reduce to the same key would overwrite one another here, so labels must stay
  // distinct after attribute_key.
  for (const AttributeField& a : attribute_fields) attributes[attribute_key(a.label)] = lvl.*a.field;
  const Json doc{{"tile_set", name_to_json(lvl.tile_set_name)},
                 {"next_scene", name_to_json(lvl.next_scene_name)},
                 {"background", name_to_json(lvl.background_name)},
                 {"music", lvl.music},
                 {"attributes", std::move(attributes)},
                 {"trigger_points", trigger_points_to_json(lvl)},
                 {"thing_count", lvl.thing_count},
                 {"things", things_to_json(lvl)},
                 {"tiles", tiles_to_json(lvl)}};
  return layout_json(doc);
}

std::string map_from_json(const std::string& text, Level& out) {
  StructureProbe probe;
  // This scan comes first because the built document could no longer show a repeated key. If it
  // fails, out has not been touched.
  if (!Json::sax_parse(text, &probe)) {
    if (!probe.duplicate.empty()) return "duplicate field " + probe.duplicate;
    return "not JSON: " + (probe.syntax.empty() ? std::string("syntax error") : probe.syntax);
  }
  const Json doc = Json::parse(text, nullptr, false);
  // From here on out is overwritten; after a later refusal it holds only part of the map, so
  // callers must go by the returned text.
  clear_level(out);
  Refusal r;
  if (!object_with(r, doc, "", TOP_FIELDS)) return r.text;
  // The chain stops at the first reader that fails, and r.text then holds its reason. The at()
  // calls rely on object_with having found the top-level fields.
  if (!name(r, doc.at("tile_set"), "tile_set", out.tile_set_name) ||
      !name(r, doc.at("next_scene"), "next_scene", out.next_scene_name) ||
      !name(r, doc.at("background"), "background", out.background_name) ||
      !field(r, doc, "", "music", 0, U8_MAX, &out.music) || !attributes(r, doc.at("attributes"), out) ||
      !trigger_points(r, doc.at("trigger_points"), out) ||
      !field(r, doc, "", "thing_count", 0, THING_SLOTS, &out.thing_count) || !things(r, doc.at("things"), out) ||
      !tiles(r, doc.at("tiles"), out))
    return r.text;
  return "";
}

}  // namespace grimlot::map_tool
