/*
 * Maps each engine status to a numeric message id: zero for success, one id in the 13000s for an
 * unspecified status, and consecutive ids from 14001 for the specific failures.
 */
#include "engine/position_request.h"

namespace orbitane {

int EngineStatusMessageId(EngineStatus status) {
  switch (status) {
    case EngineStatus::Ok: return 0;
    case EngineStatus::Unspecified: return 13001;
    case EngineStatus::DistanceOnly: return 14001;
    case EngineStatus::RectangularOnly: return 14002;
    case EngineStatus::SphericalOnly: return 14003;
    case EngineStatus::NeedsTopocentric: return 14004;
    case EngineStatus::NeedsApparent: return 14005;
    case EngineStatus::ComputationFailed: return 14006;
    case EngineStatus::BadContext: return 14007;
    case EngineStatus::EarthTopocentric: return 14008;
    case EngineStatus::DateOutOfRange: return 14009;
  }
  // This line is reached only for a value outside the listed enumerators, and it falls back to the
  // ComputationFailed id.
  return 14006;
}

}  // namespace orbitane
