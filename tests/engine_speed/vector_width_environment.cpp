// The fast sums take the widest vector instructions of the processor. Run with
// ORBITANE_VECTOR_WIDTH=scalar or avx2, these tests check the narrower ways too, which other
// processors take.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/cpu_features.h"

namespace orbitane {
namespace {

class VectorWidthEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    const char* asked = std::getenv("ORBITANE_VECTOR_WIDTH");
    if (!asked) return;
    ASSERT_TRUE(LimitVectorWidthNamed(asked)) << asked;
    if (std::string(asked) == "avx2" && WidestVectorWidth() < VectorWidth::Avx2)
      GTEST_SKIP() << "this processor has no AVX2";
  }
};

[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new VectorWidthEnvironment);

}  // namespace
}  // namespace orbitane
