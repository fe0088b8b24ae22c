// The two demo maps "DEMO1.MAP" (a shopping street at dusk) and
// "DEMO2.MAP" (the warehouse quarter), built in the editor's level and
// written with the editor's own map writer.
#pragma once

#include <cstdint>
#include <vector>

namespace grimlot::demo {

constexpr int DEMO_MAPS = 2;
constexpr const char* demo_map_names[DEMO_MAPS] = {"DEMO1.MAP", "DEMO2.MAP"};

// The map file of demo map `which` (0 or 1). Builds it in the editor's one
// `level`, which it leaves holding that map.
std::vector<uint8_t> build_demo_map(int which);

}  // namespace grimlot::demo
