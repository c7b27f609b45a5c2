// The recorded 30-second stroke the pen benchmarks replay (bench/data/painting30sec.dat: time,
// x, y and pressure per line, on a 1000 x 1000 area), read once per program.
#pragma once

#include <fstream>
#include <vector>

namespace pv::bench {

struct StrokeSample {
    double time;
    float x, y, pressure;
};

// Programs that read it are built with PV_BENCH_DATA, the folder of the benchmarks' files.
inline const std::vector<StrokeSample> &RecordedStroke()
{
    static const std::vector<StrokeSample> samples = [] {
        std::vector<StrokeSample> s;
        std::ifstream in(PV_BENCH_DATA "/painting30sec.dat");
        StrokeSample v{};
        while (in >> v.time >> v.x >> v.y >> v.pressure)
            s.push_back(v);
        return s;
    }();
    return samples;
}

} // namespace pv::bench
