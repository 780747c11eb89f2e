/*
 * Builds the phenomena dialog's starting fields from a document and reads them back into a
 * request. The default range covers one year from 0h of the epoch's day, and 2000/01/01 when the
 * epoch is not set. Reading starts from PhenomenaRequestFor, so the time scale and the models come
 * from the document. Only then are the dates, the ticked kinds and the bodies added.
 */
#include "calculation/dialog_phenomena.h"

#include "calculation/formatters.h"
#include "common/date_time.h"

namespace orbitane {
namespace {

std::string DateText(int32_t year, int month, int day) {
  return FormatInteger(year) + "/" + FormatPadded(month, 2) + "/" + FormatPadded(day, 2) + " 00:00:00";
}

}  // namespace

PhenomenaFields PhenomenaFieldsFor(const COrbitaneDocParam& param) {
  PhenomenaFields f;
  int32_t year = 2000;
  int month = 1, day = 1;
  if (param.epoch.isSet == 1) {
    year = param.epoch.year;
    month = param.epoch.month;
    day = param.epoch.day;
  }
  f.from = DateText(year, month, day);
  f.to = DateText(year + 1, month, day);
  f.groups[0] = f.groups[1] = true;
  return f;
}

int ReadPhenomenaFields(const PhenomenaFields& fields, const COrbitaneDocParam& param, PhenomenaRequest& request) {
  PhenomenaRequest r = PhenomenaRequestFor(param);
  if (!ParsePhenomenaDate(fields.from, r.beginJulianDay) || !ParsePhenomenaDate(fields.to, r.endJulianDay))
    return 4860;
  for (size_t i = 0; i < fields.groups.size(); ++i)
    if (fields.groups[i]) r.groups |= kPhenomenaGroupItems[i].group;
  for (size_t i = 0; i < fields.bodies.size(); ++i)
    if (fields.bodies[i]) r.pairBodies.push_back(kPhenomenaBodyItems[i]);
  r.pairsInRightAscension = fields.rightAscension;
  // A nonzero id from CheckPhenomenaRequest is passed on as it is. The caller's request is
  // assigned only after every check returns 0.
  if (const int refused = CheckPhenomenaRequest(r); refused != 0) return refused;
  request = r;
  return 0;
}

}  // namespace orbitane
