// "Now" in a document's time scale: the system clock reads UTC; a document whose epochs are
// in TT or TDB gets the same instant in its own scale, through its time model.
#pragma once

#include "calculation/doc_param.h"
#include "common/date_time.h"

namespace orbitane {

// The engine's model selection of a record (the five models and the observer's ones).
ModelSet ModelsOf(const COrbitaneDocParam& record);

// A UTC instant expressed in the record's scale (UTC, TT or TDB; any other scale: unchanged).
CxtDateTime InstantInScale(const CxtDateTime& utc, const COrbitaneDocParam& record);

// The present instant as an epoch in the record's scale, to the millisecond (isSet 1).
EpochRecord NowInScale(const COrbitaneDocParam& record);

}  // namespace orbitane
