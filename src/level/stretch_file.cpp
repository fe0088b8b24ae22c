/*
 * A stretch is turned into a flat run of bytes and back, and one such run is kept as a file in the
 * state folder. The layout is a signature, the size, the cells, then the trigger points and the
 * things, each list behind a one-byte count. The append and read functions mirror each other field
 * by field, so a change to one needs the same change in the other. Decoding goes through a reader
 * that remembers a failed read, and nothing reaches the caller's stretch until the whole input has
 * passed.
 */
#include "level/stretch_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "level/byte_order.h"
#include "level/file_names.h"
#include "level/state_folder.h"

namespace grimlot {
namespace {

constexpr const char* CLIPBOARD_FOLDER = "clipboard";
constexpr const char* STRETCH_FILE = "stretch";
constexpr char SIGNATURE[] = "GRIMLOT STRETCH 1\n";
// Leaves out the string's closing zero byte, which is not written to the file.
constexpr size_t SIGNATURE_BYTES = sizeof SIGNATURE - 1;
constexpr size_t ENEMY_BYTES = 9;
// The 7 is one byte for stop_scroll, four for x and one each for max_at_once and enemy_count.
constexpr size_t TRIGGER_POINT_BYTES = 7 + ENEMY_SLOTS * ENEMY_BYTES;
constexpr size_t THING_BYTES = 9;
// The largest sound file: every cell of the store, 100 trigger points, 100 things.
constexpr size_t MOST_BYTES =
    SIGNATURE_BYTES + 5 + MAX_LEVEL_CELLS + 2 + TRIGGER_POINT_SLOTS * TRIGGER_POINT_BYTES + THING_SLOTS * THING_BYTES;

// Reads forward through the bytes; any read past their end spoils it.
struct Reader {
  // Only a reference, so the vector must outlive the reader.
  const std::vector<uint8_t>& bytes;
  size_t at;
  int ok;
  // at never passes the size, so the subtraction cannot wrap, whereas at + n might for a huge n.
  // After one failure every later take fails too, even one that would fit.
  const uint8_t* take(size_t n) {
    if (!ok || bytes.size() - at < n) {
      ok = 0;
      return nullptr;
    }
    at += n;
    return &bytes[at - n];
  }
  // The number readers give 0 once the bytes run out, which looks like a real value; ok must be
  // checked before the results are used.
  int u8() {
    const uint8_t* p = take(1);
    return p ? p[0] : 0;
  }
  int u16() {
    const uint8_t* p = take(2);
    return p ? read_u16_be(p) : 0;
  }
  int s16() {
    const uint8_t* p = take(2);
    return p ? read_s16_be(p) : 0;
  }
  int32_t s32() {
    const uint8_t* p = take(4);
    // The high half comes first: 00 00 01 05 gives 261. The shift is done unsigned so that a set
    // top bit does not overflow, and the cast brings negative numbers back.
    return p ? static_cast<int32_t>(static_cast<uint32_t>(read_u16_be(p)) << 16 | read_u16_be(p + 2)) : 0;
  }
};

void append_thing(std::vector<uint8_t>& out, const Thing& t) {
  append_u16_be(out, t.x);
  append_u16_be(out, t.y);
  append_u16_be(out, t.z);
  out.push_back(t.type);
  out.push_back(t.palette);
  out.push_back(t.contents);
}

void append_trigger_point(std::vector<uint8_t>& out, const TriggerPoint& tp) {
  out.push_back(tp.stop_scroll);
  append_u32_be(out, static_cast<uint32_t>(tp.x));
  out.push_back(tp.max_at_once);
  out.push_back(tp.enemy_count);
  // Every slot is written, whatever enemy_count says, which keeps the record's length fixed.
  for (const EnemySlot& e : tp.enemies) {
    out.push_back(e.kind);
    out.push_back(e.entrance);
    out.push_back(e.difficulty);
    append_u16_be(out, e.x);
    append_u16_be(out, e.y);
    append_u16_be(out, e.z);
  }
}

TriggerPoint read_trigger_point(Reader& in) {
  TriggerPoint tp{};
  tp.stop_scroll = static_cast<uint8_t>(in.u8());
  tp.x = in.s32();
  tp.max_at_once = static_cast<uint8_t>(in.u8());
  tp.enemy_count = static_cast<uint8_t>(in.u8());
  for (EnemySlot& e : tp.enemies) {
    e.kind = static_cast<uint8_t>(in.u8());
    e.entrance = static_cast<uint8_t>(in.u8());
    e.difficulty = static_cast<uint8_t>(in.u8());
    e.x = static_cast<int16_t>(in.s16());
    e.y = static_cast<int16_t>(in.s16());
    e.z = static_cast<int16_t>(in.s16());
  }
  return tp;
}

Thing read_thing(Reader& in) {
  Thing t{};
  t.x = static_cast<int16_t>(in.s16());
  t.y = static_cast<int16_t>(in.s16());
  t.z = static_cast<int16_t>(in.s16());
  t.type = static_cast<uint8_t>(in.u8());
  t.palette = static_cast<uint8_t>(in.u8());
  t.contents = static_cast<uint8_t>(in.u8());
  return t;
}

// Everything on the stretch lies on its columns.
int on_stretch(int64_t x, int columns) { return x >= 0 && x < static_cast<int64_t>(columns) * BLOCK_SIZE; }

// Makes the folder where it is missing, even when the clipboard is only being read.
std::string stretch_path() {
  const std::string folder = make_state_folder(CLIPBOARD_FOLDER);
  return folder.empty() ? "" : folder + "/" + STRETCH_FILE;
}

}  // namespace

std::vector<uint8_t> encode_stretch(const Stretch& stretch) {
  std::vector<uint8_t> out(SIGNATURE, SIGNATURE + SIGNATURE_BYTES);
  // Rows and both list counts get one byte each, so none of them may be above 255.
  out.push_back(static_cast<uint8_t>(stretch.rows));
  append_u32_be(out, static_cast<uint32_t>(stretch.columns));
  out.insert(out.end(), stretch.cells.begin(), stretch.cells.end());
  out.push_back(static_cast<uint8_t>(stretch.trigger_points.size()));
  for (const TriggerPoint& tp : stretch.trigger_points) append_trigger_point(out, tp);
  out.push_back(static_cast<uint8_t>(stretch.things.size()));
  for (const Thing& t : stretch.things) append_thing(out, t);
  return out;
}

int decode_stretch(const std::vector<uint8_t>& bytes, Stretch* stretch) {
  Reader in{bytes, 0, 1};
  const uint8_t* signature = in.take(SIGNATURE_BYTES);
  if (!signature || std::memcmp(signature, SIGNATURE, SIGNATURE_BYTES) != 0) return 0;
  Stretch s;
  s.rows = in.u8();
  s.columns = in.s32();
  // Input cut off in the size fields reads as 0 and is refused here. The product is taken in 64
  // bits because the column count can be any positive 32-bit number, and it is limited before any
  // cells are copied.
  if (s.rows < 1 || s.columns < 1 || static_cast<int64_t>(s.rows) * s.columns > MAX_LEVEL_CELLS) return 0;
  const uint8_t* cells = in.take(static_cast<size_t>(s.rows) * s.columns);
  if (!cells) return 0;
  s.cells.assign(cells, cells + static_cast<size_t>(s.rows) * s.columns);
  for (uint8_t c : s.cells)
    if (c >= TILE_COUNT) return 0;
  const int trigger_points = in.u8();
  if (trigger_points > TRIGGER_POINT_SLOTS) return 0;
  for (int i = 0; i < trigger_points; i++) {
    s.trigger_points.push_back(read_trigger_point(in));
    const TriggerPoint& tp = s.trigger_points.back();
    // A record cut short reads as zeros and can pass this test; the check of in.ok at the end
    // catches it.
    if (!on_stretch(tp.x, s.columns) || tp.enemy_count > ENEMY_SLOTS) return 0;
  }
  const int things = in.u8();
  if (things > THING_SLOTS) return 0;
  for (int i = 0; i < things; i++) {
    s.things.push_back(read_thing(in));
    if (!on_stretch(s.things.back().x, s.columns)) return 0;
  }
  // Bytes left over after the last thing are refused as well as missing ones.
  if (!in.ok || in.at != bytes.size()) return 0;
  *stretch = std::move(s);
  return 1;
}

ClipboardStatus keep_stretch(const Stretch& stretch) {
  const std::string path = stretch_path();
  if (path.empty()) return ClipboardStatus::UNUSABLE;
  struct stat st;
  // lstat looks at a link itself, not at its target. When nothing is there yet, lstat fails and
  // the write goes ahead.
  if (lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return ClipboardStatus::UNUSABLE;
  return replace_path(path, encode_stretch(stretch)) ? ClipboardStatus::OK : ClipboardStatus::UNUSABLE;
}

ClipboardStatus kept_stretch(Stretch* stretch) {
  const std::string path = stretch_path();
  if (path.empty()) return ClipboardStatus::UNUSABLE;
  // With O_NOFOLLOW a link at this path fails to open with an error other than ENOENT, so it
  // counts as UNUSABLE and not as EMPTY.
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? ClipboardStatus::EMPTY : ClipboardStatus::UNUSABLE;
  struct stat st;
  std::vector<uint8_t> bytes;
  // Asked of the open descriptor, so the file examined is the one read, even if the path is
  // replaced meanwhile.
  int ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  // A file above the limit is not read at all: bytes stays empty, decoding finds no signature, and
  // the result is DAMAGED.
  if (ok && static_cast<size_t>(st.st_size) <= MOST_BYTES) {
    bytes.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    while (ok && got < bytes.size()) {
      const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
      if (n < 0 && errno == EINTR) continue;
      // read may return less than asked, hence the loop. A 0 here means the file ended before the
      // size fstat gave, which makes it UNUSABLE.
      ok = n > 0;
      if (ok) got += static_cast<size_t>(n);
    }
  }
  close(fd);
  if (!ok) return ClipboardStatus::UNUSABLE;
  return decode_stretch(bytes, stretch) ? ClipboardStatus::OK : ClipboardStatus::DAMAGED;
}

}  // namespace grimlot
