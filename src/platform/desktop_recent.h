// The desktop's shared list of recent files (the freedesktop bookmark file "recently-used.xbel" in the user's data
// folder, read and written through GLib's GBookmarkFile), where the file manager and the desktop's "recent" list
// find the cases the program opened or saved.
#pragma once

#include <QString>

namespace qvx {

// The bookmark file: recently-used.xbel in the user's data folder ($XDG_DATA_HOME, else ~/.local/share).
QString DesktopRecentFilePath();

// Adds a local file to the list, or marks it used again, as opened by this program, with its MIME type. The list is
// read through the checked reader and written whole through the atomic writer; a bookmark file that does not read
// (damaged, foreign, too large) is left as it is. False, with *error, when the file was not added.
bool AddDesktopRecentFile(const QString& path, const QString& mimeType, QString* error = nullptr);

} // namespace qvx
