// The package's files for the desktop's shared data folder: the file type definitions
// (mime/packages/*.xml) and the icons of the hicolor theme (icons/hicolor/.../*.png, *.svg).
// They are copied from a folder of the installation laid out like a data folder into the
// user's data folder (or the one of every user for root), each folder made and each file
// written recorded, and the desktop's databases refreshed afterwards.
#pragma once

#include <string>
#include <vector>

namespace orbitane {

class CxRecordInstall;

// The shared data folder that goes with the menu folder `programsFolder` (its parent: the
// menus are its "applications/"), ending with '/'; empty when there is none.
std::string DataFolderOfPrograms(const std::string& programsFolder);

// The files below `sourceFolder` (ending with '/') as paths relative to it, sorted; only
// regular files, links and other kinds are left out. False when the folder cannot be read
// or holds a file that is neither a type definition nor an icon of the theme (the
// uninstaller would not be allowed to remove it).
bool ListSharedFiles(const std::string& sourceFolder, std::vector<std::string>* relativePaths);

// Copies every listed file of `sourceFolder` to the same place below `dataFolder` (an
// existing folder), making the missing folders without following links; a link planted
// at a file's name is replaced, never written through. Files are readable by everyone.
bool InstallSharedFiles(const std::string& sourceFolder, const std::string& dataFolder, CxRecordInstall* record);

// Refreshes the MIME database and the icon cache of `dataFolder` where it holds them.
void RefreshSharedData(const std::string& dataFolder);

}  // namespace orbitane
