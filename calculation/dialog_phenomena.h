// The phenomena dialog without its window: what it shows for a document and the request it
// reads back (date range, kinds of phenomena, bodies for the conjunctions).
#pragma once

#include <array>
#include <string>

#include "calculation/doc_param.h"
#include "calculation/phenomena_run.h"

namespace orbitane {

// The kinds' boxes, in order, with their labels.
struct PhenomenaGroupItem {
  uint32_t group;
  int labelId;
};
constexpr PhenomenaGroupItem kPhenomenaGroupItems[] = {
    {kGroupPhases, 4840}, {kGroupSeasons, 4841}, {kGroupApsides, 4842},
    {kGroupMoon, 4843},   {kGroupPlanets, 4844}, {kGroupConjunctions, 4845},
};
// The bodies' boxes for the conjunctions, in order; their labels are the body names.
constexpr BodyRef kPhenomenaBodyItems[] = {
    kSun, kMoon, {kBodyKindSolarSystem, kBodyMercury}, {kBodyKindSolarSystem, kBodyVenus},
    {kBodyKindSolarSystem, kBodyMars}, {kBodyKindSolarSystem, kBodyJupiter}, {kBodyKindSolarSystem, kBodySaturn},
    {kBodyKindSolarSystem, kBodyUranus}, {kBodyKindSolarSystem, kBodyNeptune}, kPluto,
};

struct PhenomenaFields {
  std::string from;  // "AAAA/MM/JJ HH:MM:SS", in the document's time scale
  std::string to;
  std::array<bool, std::size(kPhenomenaGroupItems)> groups{};
  std::array<bool, std::size(kPhenomenaBodyItems)> bodies{};
  bool rightAscension = false;  // conjunctions in right ascension, else in longitude
};

// A year from the document's epoch (0h of its day), the phases and the seasons checked.
PhenomenaFields PhenomenaFieldsFor(const COrbitaneDocParam& param);

// The request for the fields, with the document's time scale and models; 0, or the string
// id of the warning to show (an unreadable date, an empty range, no kind, fewer than two
// bodies for the conjunctions).
int ReadPhenomenaFields(const PhenomenaFields& fields, const COrbitaneDocParam& param, PhenomenaRequest& request);

}  // namespace orbitane
