// What the processor offers the vector kernels: every AVX2 path asks this one place.
#pragma once

namespace pv {

// Whether the processor runs AVX2 (asked once; right even before libgcc's constructors ran).
// PICTAVELLA_CPU=scalar in the environment answers no, so the scalar paths can be run and
// tested on a machine that has the vector unit.
bool VectorKernelsAvailable();

} // namespace pv
