// Numbers of the uninstaller's texts in the string table (LoadString).
#pragma once

namespace orbitane::uncoil_text {

inline constexpr int kAboutItem = 27101;        // "&About Uncoil..."
inline constexpr int kDialogCaption = 27102;    // "Uncoil"
inline constexpr int kSoftwareLabel = 27110;    // "Logiciel"
inline constexpr int kConfirmQuestion = 27111;  // "Voulez-vous vraiment désinstaller ce logiciel ?"
inline constexpr int kUninstallButton = 27112;  // "Désinstaller"
inline constexpr int kCancelButton = 27113;     // "Annuler"
inline constexpr int kCannotUninstall = 27120;  // "Erreur. Désinstallation impossible."
inline constexpr int kProgramBlocks = 27121;    // "Erreur. Un programme bloque la désinstallation"
inline constexpr int kUninstallDone = 27122;    // "Désinstallation terminée"
inline constexpr int kAboutCaption = 27130;     // "About Uncoil"
inline constexpr int kAboutVersion = 27131;     // "Uncoil, Version 1.0"
inline constexpr int kAboutSecondLine = 27132;  // "Programme de désinstallation"
inline constexpr int kOkButton = 27133;         // "OK"

}  // namespace orbitane::uncoil_text
