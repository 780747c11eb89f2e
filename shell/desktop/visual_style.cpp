#include "shell/desktop/visual_style.h"

namespace orbitane {

bool IsLook(int look) { return look >= kFirstLook && look <= kLastLook; }

int NormalisedLook(int stored) { return IsLook(stored) ? stored : kDefaultLook; }

VisualStyle VisualStyleOf(int look) {
  switch (NormalisedLook(look)) {
    case 210: return {false, 0xE8E8E8, 0xB4B4B4, 0x8C8C8C};    // basic
    case 211: return {false, 0xD8D8D8, 0x6A8CCB, 0x9A9A9A};    // Office XP
    case 212: return {true, 0, 0, 0};                          // desktop theme
    case 213: return {false, 0xC3DAF9, 0xF9C877, 0x7F9DB9};    // Office 2003
    case 214: return {false, 0xE5E3DB, 0xF4B35C, 0xA3A39B};    // VS 2005
    case 215: return {false, 0xC2D9F1, 0xFFC84A, 0x6D92C4};    // blue
    case 217: return {false, 0xDDE1E7, 0xFFC84A, 0x9BA6B5};    // silver
    case 218: return {false, 0xC9E4E4, 0xFFC84A, 0x5F9EA0};    // aqua
    default: return {false, 0x4A4A4A, 0xFFC84A, 0x2B2B2B};     // black
  }
}

}  // namespace orbitane
