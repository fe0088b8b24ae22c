// Numbers in the game's files (the map file, the sprite frame file) and in
// Allegro's datafile are big-endian: high byte first.
#pragma once

#include <cstdint>
#include <vector>

namespace grimlot {

inline int read_u16_be(const uint8_t* p) { return p[0] << 8 | p[1]; }
inline int read_s16_be(const uint8_t* p) { return static_cast<int16_t>(static_cast<uint16_t>(read_u16_be(p))); }

// The low 16 (or 32) bits of v, high byte first.
inline void append_u16_be(std::vector<uint8_t>& out, int v) {
  out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
  out.push_back(static_cast<uint8_t>(v & 0xFF));
}
inline void append_u32_be(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>((v >> shift) & 0xFF));
}

}  // namespace grimlot
