/*
 * Builds the body dialog's tree once from the body list, and converts between tree item values and
 * the record's body fields. Each item value packs a category and a body as category × 65536 +
 * body. RecordBodyItemValue packs the record's body, BodyChoiceFromItemValue splits a value back,
 * and ApplyBodyChoice writes the split choice into the record. Both headings carry 65536, which
 * splits to category 1 and body 0, so IsValidBodyChoice refuses them.
 */
#include "calculation/dialog_body.h"

#include <vector>

#include "calculation/doc_param.h"

namespace orbitane {
namespace {

constexpr int64_t kCategoryFactor = 65536;
constexpr int kSolarSystemHeadingImage = 0;
constexpr int kDwarfPlanetHeadingImage = 11;

// Parent links are positions in the returned vector, so they hold only because nodes are pushed in
// this order: the first heading at 0, then its bodies, then the dwarf heading and its bodies.
std::vector<BodyTreeNode> BuildTree() {
  std::vector<BodyTreeNode> nodes;
  nodes.push_back({3001, kSolarSystemHeadingImage, kCategoryFactor, -1, true});
  const int solarHeading = 0;
  int earth = -1;
  for (const BodyEntry& body : Bodies()) {
    if (body.kind != kBodyKindSolarSystem) continue;
    // The Moon hangs under the Earth.
    const int parent = (body.id == kBodyMoon && earth >= 0) ? earth : solarHeading;
    nodes.push_back({body.nameId, body.treeImage, body.kind * kCategoryFactor + body.id, parent,
                     body.id == kBodyEarth});
    if (body.id == kBodyEarth) earth = static_cast<int>(nodes.size()) - 1;
  }
  nodes.push_back({3002, kDwarfPlanetHeadingImage, kCategoryFactor, -1, false});
  // The index is taken after the push, so each dwarf planet body points at this heading.
  const int dwarfHeading = static_cast<int>(nodes.size()) - 1;
  for (const BodyEntry& body : Bodies())
    if (body.kind == kBodyKindDwarfPlanet)
      nodes.push_back({body.nameId, body.treeImage, body.kind * kCategoryFactor + body.id,
                       dwarfHeading, false});
  return nodes;
}

}  // namespace

std::span<const BodyTreeNode> BodyTreeNodes() {
  // Built on the first call and kept for the program's life; the vector is never changed
  // afterwards, so the returned span stays valid.
  static const std::vector<BodyTreeNode> nodes = BuildTree();
  return nodes;
}

const char* BodyTreeImageFile(int image) {
  for (const BodyEntry& body : Bodies())
    if (body.treeImage == image) return body.imageFile;
  // A position that no body uses, such as a heading picture, gives the empty name.
  return "";
}

// Example: bodyKind 2 with chosen body 1 gives 2 × 65536 + 1 = 131073.
int64_t RecordBodyItemValue(const COrbitaneDocParam& record) {
  // Widened: a damaged file may hold any category.
  return static_cast<int64_t>(record.bodyKind) * kCategoryFactor + record.ChosenBody();
}

BodyChoice BodyChoiceFromItemValue(int64_t itemValue) {
  BodyChoice choice;
  // Integer division and remainder undo the packing: 131073 gives category 2 and body 1. Any other
  // category returns the default choice 0, 0.
  const int64_t category = itemValue / kCategoryFactor;
  if (category != kBodyKindSolarSystem && category != kBodyKindDwarfPlanet) return choice;
  choice.category = static_cast<int32_t>(category);
  choice.body = static_cast<int32_t>(itemValue % kCategoryFactor);
  return choice;
}

bool IsValidBodyChoice(const BodyChoice& choice) {
  return (choice.category == kBodyKindSolarSystem || choice.category == kBodyKindDwarfPlanet) &&
         choice.body != 0;
}

void ApplyBodyChoice(const BodyChoice& choice, COrbitaneDocParam& record) {
  // Category 0 leaves the record untouched, and only the id field of the chosen category is
  // written; the other id keeps its value.
  if (choice.category == kBodyKindSolarSystem) {
    record.bodyKind = kBodyKindSolarSystem;
    record.bodyId = choice.body;
  } else if (choice.category == kBodyKindDwarfPlanet) {
    record.bodyKind = kBodyKindDwarfPlanet;
    record.dwarfPlanetId = choice.body;
  }
}

}  // namespace orbitane
