// Root of the library's serialisable objects.
#pragma once

namespace orbitane {

class CxArchive;

class CzObject {
 public:
  virtual ~CzObject() = default;
  // Extension hook kept for derived classes; the library never calls it.
  virtual void Hook(void* /*argument*/) {}
  // Stores into or loads from the archive, by its direction; false on an archive error.
  virtual bool Serialize(CxArchive& ar) = 0;
  // Second extension hook kept for derived classes; the library never calls it.
  virtual void Hook2(void* /*first*/, void* /*second*/) {}
};

}  // namespace orbitane
