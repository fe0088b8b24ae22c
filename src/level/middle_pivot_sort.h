// The one sort the editor uses: a quicksort with the middle item as pivot,
// moved to the front first. It is not stable, and items of equal key come
// out in the order these exact steps give them: the order saved maps have
// always had their trigger points and things in, and the order actors of
// equal depth are drawn in.
#pragma once

#include <utility>

namespace grimlot {

// Sorts items[first..last] by key(item), ascending.
template <typename Item, typename Key>
void middle_pivot_sort(Item* items, int first, int last, Key key) {
  if (first >= last) return;
  std::swap(items[first], items[(first + last) / 2]);
  int boundary = first;
  for (int i = first + 1; i <= last; i++)
    if (key(items[i]) < key(items[first])) std::swap(items[++boundary], items[i]);
  std::swap(items[first], items[boundary]);
  middle_pivot_sort(items, first, boundary - 1, key);
  middle_pivot_sort(items, boundary + 1, last, key);
}

}  // namespace grimlot
