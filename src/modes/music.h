// The level's music: key M chooses it, Shift+M shows it.
#pragma once

namespace grimlot {

void set_music();   // M
void show_music();  // Shift+M

}  // namespace grimlot
