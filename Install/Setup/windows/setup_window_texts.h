// Numbers of the texts of setup's windows in the string table (common/strings/install.inc).
#pragma once

namespace orbitane::setup_text {

inline constexpr int kChoicesCaption = 26010;     // "Installation"
inline constexpr int kSoftwareLabel = 26011;      // "Logiciel xxxxxxxxxx" (replaced at run time)
inline constexpr int kWelcome = 26012;            // "Bienvenue dans le programme d'installation !"
inline constexpr int kFolderLabel = 26013;        // "Choix du répertoire d'installation :"
inline constexpr int kBrowseButton = 26014;       // "..."
inline constexpr int kCancelButton = 26015;       // "Annuler"
inline constexpr int kInstallButton = 26016;      // "Installer"
inline constexpr int kProgressCaption = 26017;    // "Installation en cours"
inline constexpr int kProgressLabel = 26018;      // "Progression de l'installation :"
inline constexpr int kBackgroundTitle = 26019;    // "Setup..."
inline constexpr int kAboutItem = 26020;          // "&À propos de Setup..."
inline constexpr int kAboutCaption = 26021;       // "À propos de Setup"
inline constexpr int kAboutVersion = 26022;       // "Setup, version 1.0"
inline constexpr int kAboutSecondLine = 26023;    // "Programme d'installation"
inline constexpr int kOkButton = 26024;           // "OK"
inline constexpr int kFolderNotAbsolute = 26025;  // the install folder must be a full path

}  // namespace orbitane::setup_text
