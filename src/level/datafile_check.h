// The structure of an Allegro datafile, checked before load_datafile reads
// it: load_datafile crashes on a file that ends inside its objects, or
// whose objects claim more than they hold.
#pragma once

namespace grimlot {

// nullptr when every object of the datafile at `path` (whole-file packing
// undone) lies inside the file, and each one, read as Allegro's loader for
// its kind reads it (bitmaps, compiled and RLE sprites, fonts, samples,
// MIDI tunes, nested datafiles; palettes and every other kind as raw
// bytes), inside its object; else "CANNOT BE READ" for a file that is no
// datafile, "IS TOO LARGE" past 64 MiB, or "IS DAMAGED".
const char* datafile_problem(const char* path);

}  // namespace grimlot
