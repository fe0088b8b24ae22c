// The brush as the editing pass's frame shows it: under the pointer, or the
// rectangle a right drag is taking, and its picture in the panel.
#pragma once

namespace grimlot {

// The brush under the pointer, or the rectangle a right drag would take,
// over the level view.
void draw_brush_preview();
// The panel's picture of the brush and its size, below "CURR".
void draw_brush_panel();

}  // namespace grimlot
