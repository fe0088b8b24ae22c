// The user's state folder, where the editor keeps what belongs to the
// user rather than to a folder of maps (recovery copies, the clipboard):
// $XDG_STATE_HOME/grimlot-editor, by default ~/.local/state/grimlot-editor.
// Nothing the editor keeps for itself is written beside the maps.
#pragma once

#include <string>

namespace grimlot {

// The folder's path, or "" when neither an absolute XDG_STATE_HOME nor
// HOME says where it is. A relative XDG_STATE_HOME is ignored, as the XDG
// base directory rules say.
std::string state_folder();

// Makes `state_folder()/sub` (and the folders above it) where missing,
// each with mode 0700, and checks that it is a real folder of this user's
// that only this user may enter: a link, another user's folder or one
// others may write is refused. The folder's path, or "" (with errno set)
// when it cannot be made or used.
std::string make_state_folder(const char* sub);

}  // namespace grimlot
