// The main editing loop: one pass per frame until Esc.
#pragma once

namespace grimlot {

// One pass after the Esc test: input, commands, painting, frame.
void editing_pass();
// Opens `start_map` (none when blank) as L would, or says `not_opened`
// (why the map named could not be), runs passes until Esc goes down with
// no brush held or a quit request comes, and keeps the unsaved work;
// returns the exit status, 0 when nothing was lost.
int run_editor(const char* start_map = "", const char* not_opened = "");
// The frame of a pass in double_buffer: the view, the pool's actors in
// depth order, the trigger point marks when shown, the brush under the
// pointer, then the panel.
void compose_frame();

}  // namespace grimlot
