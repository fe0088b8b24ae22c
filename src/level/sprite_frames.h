// The sprite frame file: every frame of the game's sprites and the 200
// recolouring palettes, read once at start-up.
#pragma once

#include <cstddef>
#include <cstdint>

namespace grimlot {

constexpr const char* SPRITE_FILE_NAME = "grimlots.kff";
constexpr int MAX_FRAMES = 1000;
constexpr int FRAME_POOL_BYTES = 4000000;
constexpr int FRAME_HEADER_BYTES = 12;
constexpr int REMAP_PALETTES = 200;
constexpr int REMAP_BANDS = 16;
constexpr int SPRITE_BLOCK4_BYTES = 7600;  // belongs to the game; read and not used
constexpr int SPRITE_BLOCK5_BYTES = 4500;  // likewise

struct SpriteFrame {
  int x_offset;  // signed
  int y_offset;  // signed
  int width;
  int height;
  const uint8_t* pixels;
};

extern uint8_t* frame_pool;
extern int32_t frame_table[MAX_FRAMES];  // offset into frame_pool, -1 for none
extern int frame_count;
extern int16_t palette_remap[REMAP_PALETTES][REMAP_BANDS];

// 1 and the frame when i is a frame of the store; 0 otherwise.
int get_sprite_frame(int i, SpriteFrame* out);
int frame_size(int i);

// Reserves the pool (the allocation messages and exit status 1 live here),
// then reads the file. nullptr when loaded, else what is wrong with the file;
// a refused file leaves an empty store.
const char* load_sprite_frames(const char* file_name);
// The same from bytes in memory; the pool must be reserved.
const char* parse_sprite_frames(const uint8_t* data, size_t size);
void reserve_frame_pool();

}  // namespace grimlot
