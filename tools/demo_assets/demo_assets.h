// The demo asset pack: every file the editor reads at start-up, and two
// demo maps, made from the project's own code.
#pragma once

namespace grimlot::demo {

// Writes "grimlot.dat", "grimlots.kff", "kvblox1.tra", "KVBLOX1.PCX",
// "DEFAULTB.PCX", "kvfonts1.pcx", "DEMO1.MAP" and "DEMO2.MAP" into `dir`.
// Returns 1 on success; on failure prints what failed and returns 0.
int generate_demo_assets(const char* dir);

}  // namespace grimlot::demo
