// The body dialog without its window: the tree it shows (headings, bodies, the Moon under
// the Earth), the item values, and what a chosen item writes into the record.
#pragma once

#include <cstdint>
#include <span>

namespace orbitane {

class COrbitaneDocParam;

// Warning shown when the chosen item is not a body (a heading): "Vous devez choisir un
// objet valide".
constexpr int kBodyChoiceWarning = 13004;

// One item of the tree, in insertion order.
struct BodyTreeNode {
  int textId;         // string of its text
  int image;          // position in the tree's image strip
  int64_t itemValue;  // category x 65536 + body; 65536 for both headings
  int parent;         // index of the parent node, -1 at the top
  bool expanded;      // shown opened (the first heading and the Earth)
};

// The thirteen items: the solar system heading with its bodies, the dwarf planet heading
// with Pluto.
std::span<const BodyTreeNode> BodyTreeNodes();

// Number of pictures in the tree's image strip (0 to 12).
constexpr int kBodyTreeImageCount = 13;
// Body picture file of an image strip position ("img-...-128.png"); empty for the two
// heading pictures, which are drawn rather than read.
const char* BodyTreeImageFile(int image);

// Item value of the record's body: category x 65536 + bodyId (category 1) or
// dwarfPlanetId (category 2).
int64_t RecordBodyItemValue(const COrbitaneDocParam& record);

struct BodyChoice {
  int32_t category = 0;  // 1 solar system, 2 dwarf planets; 0 for anything else
  int32_t body = 0;
};
BodyChoice BodyChoiceFromItemValue(int64_t itemValue);
// A body of category 1 or 2; the headings (body 0) are not.
bool IsValidBodyChoice(const BodyChoice& choice);
// Category 1 sets bodyKind 1 and bodyId, category 2 bodyKind 2 and dwarfPlanetId.
void ApplyBodyChoice(const BodyChoice& choice, COrbitaneDocParam& record);

}  // namespace orbitane
