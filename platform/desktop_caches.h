// The desktop's databases built from shared data folders: the MIME database (file types)
// and the icon theme caches. Programs that add or remove files there refresh them.
#pragma once

#include <string>

namespace orbitane {

// Rebuilds the MIME database of `mimeFolder` (a data folder's "mime/", ending with '/')
// from its packages/ with update-mime-database. False when the program is missing or failed.
bool RefreshMimeDatabase(const std::string& mimeFolder);

// Refreshes the icon cache of `themeFolder` (a data folder's "icons/hicolor/", ending with '/')
// with gtk-update-icon-cache, but only where the theme is cached already or carries its index
// (a theme folder of the user's own is read without a cache, and setup leaves no cache file
// behind there). True when there was nothing to do or the refresh succeeded.
bool RefreshIconCache(const std::string& themeFolder);

// True when the icon theme folder keeps a cache that RefreshIconCache maintains.
bool IconThemeIsCached(const std::string& themeFolder);

}  // namespace orbitane
