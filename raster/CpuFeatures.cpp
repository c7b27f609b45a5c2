// The processor's vector features.
#include "raster/CpuFeatures.h"

#include <cstdlib>
#include <cstring>

namespace pv {

bool VectorKernelsAvailable()
{
    // The explicit init makes the answer right even if asked before libgcc's constructors ran.
    static const bool available = [] {
        const char *forced = std::getenv("PICTAVELLA_CPU");
        if (forced && std::strcmp(forced, "scalar") == 0)
            return false;
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return available;
}

} // namespace pv
