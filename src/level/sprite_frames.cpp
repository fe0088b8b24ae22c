#include "level/sprite_frames.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "level/byte_order.h"
#include "level/file_names.h"

namespace grimlot {

uint8_t* frame_pool = nullptr;
int32_t frame_table[MAX_FRAMES];
int frame_count = 0;
int16_t palette_remap[REMAP_PALETTES][REMAP_BANDS];

namespace {

constexpr int COUNT_BYTES = 2;
constexpr int REMAP_BLOCK_BYTES = REMAP_PALETTES * REMAP_BANDS * 2;
constexpr size_t TABLE_BYTES = REMAP_BLOCK_BYTES + SPRITE_BLOCK4_BYTES + SPRITE_BLOCK5_BYTES;
// The largest sound file: a full pool and the tables. Bytes after block 5
// are never read.
constexpr size_t SPRITE_FILE_LIMIT = COUNT_BYTES + FRAME_POOL_BYTES + TABLE_BYTES;

constexpr const char* FILE_TOO_SHORT = "IS SHORTER THAN ITS FRAMES SAY";
constexpr const char* TOO_MANY_FRAMES = "HOLDS MORE THAN 1000 FRAMES";
constexpr const char* TOO_MANY_FRAME_BYTES = "HOLDS MORE THAN 4000000 BYTES OF FRAMES";
constexpr const char* FILE_NOT_FOUND = "NOT FOUND";
constexpr const char* FILE_UNREADABLE = "CANNOT BE READ";

void clear_store() {
  frame_count = 0;
  for (int32_t& entry : frame_table) entry = -1;
  std::memset(frame_pool, 0, FRAME_POOL_BYTES);
  std::memset(palette_remap, 0, sizeof palette_remap);
}

// Walks the frames and the tables, copying them into the store; the store
// is trusted only when the whole file has been checked.
const char* fill_store(const uint8_t* data, size_t size) {
  if (size < COUNT_BYTES) return FILE_TOO_SHORT;
  const int count = read_u16_be(data);
  if (count > MAX_FRAMES) return TOO_MANY_FRAMES;
  size_t pos = COUNT_BYTES;
  size_t used = 0;
  for (int i = 0; i < count; i++) {
    if (size - pos < FRAME_HEADER_BYTES) return FILE_TOO_SHORT;
    const size_t bytes = FRAME_HEADER_BYTES + static_cast<size_t>(data[pos + 2]) * data[pos + 3];
    if (used + bytes > static_cast<size_t>(FRAME_POOL_BYTES)) return TOO_MANY_FRAME_BYTES;
    if (size - pos < bytes) return FILE_TOO_SHORT;
    std::memcpy(frame_pool + used, data + pos, bytes);
    frame_table[i] = static_cast<int32_t>(used);
    used += bytes;
    pos += bytes;
  }
  // Blocks 4 and 5 belong to the game, but a file that lacks them is cut short.
  if (size - pos < TABLE_BYTES) return FILE_TOO_SHORT;
  for (int p = 0; p < REMAP_PALETTES; p++)
    for (int b = 0; b < REMAP_BANDS; b++) {
      palette_remap[p][b] = static_cast<int16_t>(read_u16_be(data + pos));
      pos += 2;
    }
  frame_count = count;
  return nullptr;
}

}  // namespace

int get_sprite_frame(int i, SpriteFrame* out) {
  if (i < 0 || i >= frame_count) return 0;
  const uint8_t* frame = frame_pool + frame_table[i];
  out->x_offset = static_cast<int8_t>(frame[0]);
  out->y_offset = static_cast<int8_t>(frame[1]);
  out->width = frame[2];
  out->height = frame[3];
  out->pixels = frame + FRAME_HEADER_BYTES;
  return 1;
}

// 0 for a number that is not a frame of the store.
int frame_size(int i) {
  SpriteFrame f;
  if (!get_sprite_frame(i, &f)) return 0;
  return FRAME_HEADER_BYTES + f.width * f.height;
}

void reserve_frame_pool() {
  if (frame_pool) return;
  frame_pool = new (std::nothrow) uint8_t[FRAME_POOL_BYTES]();
  if (!frame_pool) {
    std::printf("Can't allocate %d bytes for frames.\n", FRAME_POOL_BYTES);
    std::exit(1);
  }
}

const char* load_sprite_frames(const char* file_name) {
  // Start-up says so on standard output; the tests and the benchmark,
  // which reserve the pool themselves, keep their output clean.
  if (!frame_pool) {
    reserve_frame_pool();
    std::printf("Memory for sprite frames allocated.\n");
  }
  std::vector<uint8_t> bytes;
  const ReadStatus read = read_file_start(file_name, bytes, SPRITE_FILE_LIMIT);
  if (read == ReadStatus::OK) return parse_sprite_frames(bytes.data(), bytes.size());
  clear_store();
  return read == ReadStatus::MISSING ? FILE_NOT_FOUND : FILE_UNREADABLE;
}

const char* parse_sprite_frames(const uint8_t* data, size_t size) {
  clear_store();
  const char* problem = fill_store(data, size);
  if (problem) clear_store();
  return problem;
}

}  // namespace grimlot
