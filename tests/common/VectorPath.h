// For the tests that compare a vector path with the scalar one: they say which path ran, so a
// run without AVX2 (or with PICTAVELLA_CPU=scalar) is never mistaken for a vector test.
#pragma once

#include "raster/CpuFeatures.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace pv::test {

// Records the path in the test's properties and, without vector kernels, prints a note.
inline void NoteVectorPath()
{
    const bool vector = VectorKernelsAvailable();
    ::testing::Test::RecordProperty("vector_path", vector ? "avx2" : "none");
    if (!vector)
        std::printf("note: no vector path on this run: the scalar path alone was compared\n");
}

} // namespace pv::test
