// The compiled shaders the render device loads at creation: "Shader/skinmesh1..32.bin",
// "Shader/vseffect1..24.bin" and "Shader/pseffect1..9.bin".
#include "sample_data.h"
#include "support/writers/shader_writers.h"

namespace {

VEYL_SAMPLE_DATA_PART("shaders", 40, test_support::WriteClientShaders);

}  // namespace
