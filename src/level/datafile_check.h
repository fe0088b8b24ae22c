// The structure of an Allegro datafile, checked before load_datafile reads
// it: load_datafile crashes on a file that ends inside its objects, or
// whose bitmaps and fonts claim more than their objects hold.
#pragma once

namespace grimlot {

// nullptr when every object of the datafile at `path` (whole-file packing
// undone) lies inside the file, and each bitmap and font, read as
// Allegro's loader reads it, inside its object; else "CANNOT BE READ" for a file that is no
// datafile, "IS TOO LARGE" past 64 MiB, or "IS DAMAGED".
const char* datafile_problem(const char* path);

}  // namespace grimlot
