// The record's own layout in the document file. Rows are read into a copy, so a short or
// damaged file never leaves half a record behind.
#include "calculation/doc_param.h"

#include "common/archive.h"

namespace orbitane {
namespace {

bool StoreRecord(const COrbitaneDocParam& p, CxArchive& ar) {
  ar.WriteInt32(COrbitaneDocParam::kCurrentVersion);
  for (int32_t v : {p.bodyKind, p.bodyId, p.dwarfPlanetId, p.requestKind, p.centre,
                    p.referenceFrame, p.referencePlane, p.coordinateType, p.coordinateSystem,
                    p.timeScale, p.precessionModel, p.nutationModel, p.tdbTtModel,
                    p.taiUtcModel})
    ar.WriteInt32(v);
  const EpochRecord& e = p.epoch;
  ar.WriteInt32(e.year);
  for (uint8_t b : {e.month, e.day, e.hour, e.minute, e.second}) ar.WriteByte(b);
  ar.WriteInt16(static_cast<int16_t>(e.millisecond));
  ar.WriteInt32(e.isSet);
  // Each sign is written with its degrees in one word, then the degrees once more.
  const SiteRecord& s = p.site;
  ar.WriteWord(static_cast<uint16_t>(static_cast<uint8_t>(s.longitudeSign) |
                                     (s.longitudeDegrees << 8)));
  for (uint8_t b : {s.longitudeDegrees, s.longitudeMinutes, s.longitudeSeconds,
                    s.longitudeHundredths})
    ar.WriteByte(b);
  ar.WriteWord(static_cast<uint16_t>(static_cast<uint8_t>(s.latitudeSign) |
                                     (s.latitudeDegrees << 8)));
  for (uint8_t b : {s.latitudeDegrees, s.latitudeMinutes, s.latitudeSeconds,
                    s.latitudeHundredths})
    ar.WriteByte(b);
  ar.WriteInt16(s.altitude);
  ar.WriteInt32(s.isSet);
  const IterationRecord& it = p.iteration;
  ar.WriteInt32(static_cast<int32_t>(it.count));
  for (int32_t v : {it.step, it.unit, it.enabled}) ar.WriteInt32(v);
  const DisplayUnits& u = p.units;
  for (int32_t v : {u.distance, u.eclipticSpherical, u.rightAscension, u.equatorialDeclination,
                    u.hourAngle, u.hourDeclination, u.horizontal, u.date, u.elongationPhase,
                    u.apparentDiameter})
    ar.WriteInt32(v);
  const ComputedValues& c = p.computedValues;
  for (uint8_t f : {c.coordinates, c.riseTransitSet, c.diameterMagnitude,
                    c.elongationPhaseFraction, c.twilights})
    ar.WriteByte(f ? 1 : 0);
  // Version 4: the lunar theory, then the observer's models.
  for (int32_t v : {p.lunarTheory, p.magnitudeModel, p.riseSetConvention, p.refractionModel,
                    p.pressure, p.temperature, p.ut1MinusUtc})
    ar.WriteInt32(v);
  return ar.Ok();
}

bool ReadFlag(CxArchive& ar, uint8_t& flag) {
  uint8_t b = 0;
  if (!ar.ReadByte(b)) return false;
  flag = b != 0 ? 1 : 0;
  return true;
}

}  // namespace

COrbitaneDocParam::LoadResult COrbitaneDocParam::Load(CxArchive& ar, int32_t* versionRead) {
  COrbitaneDocParam p = *this;  // fields the file does not hold keep their values
  int32_t fileVersion = 0;
  if (!ar.ReadInt32(fileVersion)) return LoadResult::EndOfData;
  if (versionRead) *versionRead = fileVersion;
  if (fileVersion < 1) return LoadResult::BadVersion;
  for (int32_t* v : {&p.bodyKind, &p.bodyId, &p.dwarfPlanetId, &p.requestKind, &p.centre,
                     &p.referenceFrame, &p.referencePlane, &p.coordinateType,
                     &p.coordinateSystem, &p.timeScale, &p.precessionModel, &p.nutationModel,
                     &p.tdbTtModel, &p.taiUtcModel})
    ar.ReadInt32(*v);
  EpochRecord& e = p.epoch;
  ar.ReadInt32(e.year);
  for (uint8_t* b : {&e.month, &e.day, &e.hour, &e.minute, &e.second}) ar.ReadByte(*b);
  int16_t ms = 0;
  ar.ReadInt16(ms);
  e.millisecond = static_cast<uint16_t>(ms);
  ar.ReadInt32(e.isSet);
  SiteRecord& s = p.site;
  uint16_t word = 0;
  ar.ReadWord(word);
  s.longitudeSign = static_cast<int8_t>(word & 0xFF);
  for (uint8_t* b : {&s.longitudeDegrees, &s.longitudeMinutes, &s.longitudeSeconds,
                     &s.longitudeHundredths})
    ar.ReadByte(*b);
  ar.ReadWord(word);
  s.latitudeSign = static_cast<int8_t>(word & 0xFF);
  for (uint8_t* b : {&s.latitudeDegrees, &s.latitudeMinutes, &s.latitudeSeconds,
                     &s.latitudeHundredths})
    ar.ReadByte(*b);
  ar.ReadInt16(s.altitude);
  ar.ReadInt32(s.isSet);
  IterationRecord& it = p.iteration;
  int32_t count = 0;
  ar.ReadInt32(count);
  it.count = static_cast<uint32_t>(count);
  for (int32_t* v : {&it.step, &it.unit, &it.enabled}) ar.ReadInt32(*v);
  DisplayUnits& u = p.units;
  for (int32_t* v : {&u.distance, &u.eclipticSpherical, &u.rightAscension,
                     &u.equatorialDeclination, &u.hourAngle, &u.hourDeclination, &u.horizontal,
                     &u.date})
    ar.ReadInt32(*v);
  // The two newer units came with version 3 and the flags with version 2: the version in
  // the file decides what follows, so files of the earlier versions open too.
  if (fileVersion >= 3) {
    ar.ReadInt32(u.elongationPhase);
    ar.ReadInt32(u.apparentDiameter);
  }
  if (fileVersion >= 2) {
    ComputedValues& c = p.computedValues;
    for (uint8_t* f : {&c.coordinates, &c.riseTransitSet, &c.diameterMagnitude,
                       &c.elongationPhaseFraction, &c.twilights})
      ReadFlag(ar, *f);
  }
  if (fileVersion >= 4) {
    for (int32_t* v : {&p.lunarTheory, &p.magnitudeModel, &p.riseSetConvention,
                       &p.refractionModel, &p.pressure, &p.temperature, &p.ut1MinusUtc})
      ar.ReadInt32(*v);
    // A lunar theory the program does not know is read as the first one.
    if (p.lunarTheory != kLunarElpMpp02De405 && p.lunarTheory != kLunarElpMpp02Llr)
      p.lunarTheory = kLunarElp2000;
  } else {
    // Earlier documents were computed with the original models (ELP2000-82B among them):
    // they keep them, and their results stay the same.
    p.SelectOriginalObserverModels();
  }
  if (!ar.Ok()) return LoadResult::EndOfData;
  // Every record in memory is of the current version (a later version reads as this one),
  // and the writer always writes the full layout.
  p.version = kCurrentVersion;
  *this = p;
  return LoadResult::Ok;
}

bool COrbitaneDocParam::Store(CxArchive& archive) const { return StoreRecord(*this, archive); }

bool COrbitaneDocParam::Serialize(CxArchive& archive) {
  if (archive.IsStoring()) return Store(archive);
  return Load(archive) == LoadResult::Ok;
}

}  // namespace orbitane
