// grimlot-editor [--scale N] [MAP] | --help | --version: the GRIMLOT level
// editor, on the assets in the map's folder or the working directory.
#include <allegro.h>

#include "app/arguments.h"
#include "app/editing_pass.h"
#include "app/startup.h"

int main(int argc, char** argv) {
  grimlot::Arguments arguments;
  const int asked = grimlot::read_arguments(argc, argv, &arguments);
  if (asked == grimlot::ARGUMENTS_HELP || asked == grimlot::ARGUMENTS_VERSION) return 0;
  if (asked != grimlot::ARGUMENTS_RUN) return 1;
  grimlot::enter_map_folder(&arguments);
  if (!grimlot::start_editor(arguments.scale)) return 1;
  return grimlot::run_editor(arguments.map_name, arguments.not_opened);
}
END_OF_MAIN()
