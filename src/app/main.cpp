// grimlot-editor [--scale N | --help]: the GRIMLOT level editor, on the
// assets in the working directory.
#include <allegro.h>

#include "app/editing_pass.h"
#include "app/startup.h"

int main(int argc, char** argv) {
  int scale = 0;
  const int asked = grimlot::read_arguments(argc, argv, &scale);
  if (asked == grimlot::ARGUMENTS_HELP) return 0;
  if (asked != grimlot::ARGUMENTS_RUN) return 1;
  if (!grimlot::start_editor(scale)) return 1;
  return grimlot::run_editor();
}
END_OF_MAIN()
