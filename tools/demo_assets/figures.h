// The standing figures of the enemy classes and the item pictures of the
// demo sprite frame file, drawn on scratch bitmaps.
#pragma once

#include <allegro.h>

namespace grimlot::demo {

enum class Hair { SHORT, MOHAWK, PONYTAIL, BALD, HAT, HELMET, MASK };
enum class Arms { HANGING, GUARD, KNIFE, HIPS };

struct FigureStyle {
  int height;
  int shoulders;  // half width
  int hips;       // half width
  Hair hair;
  int hair_band;
  Arms arms;
  int shirt_band;  // -1: bare chest
  int pants_band;
  int coat_band;  // -1: none; a long coat over the shirt
  int belly;      // extra half width at the waist
};

// Draws the figure with its feet on the bottom row of `canvas`, centred.
void draw_figure(BITMAP* canvas, const FigureStyle& style);

enum class Item { DRUM, GEM, SANDWICH, RANDOM_FOOD, RANDOM_ITEM, YOGURT };
// Draws the item standing on the bottom row of `canvas`, centred.
void draw_item(BITMAP* canvas, Item item);

}  // namespace grimlot::demo
