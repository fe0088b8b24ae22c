// The main editing loop: one pass per frame until Esc.
#pragma once

namespace grimlot {

// One pass after the Esc test: input, commands, painting, frame.
void editing_pass();
// Runs passes until Esc goes down.
void run_editor();
// The frame of a pass in double_buffer: the view, the pool's actors in
// depth order, then the panel.
void compose_frame();

}  // namespace grimlot
