# The gradation benchmark's peer: pixman's linear, radial and conical gradients.
find_package(PkgConfig REQUIRED)
pkg_check_modules(PIXMAN REQUIRED IMPORTED_TARGET pixman-1)
target_link_libraries(bench_gradation PRIVATE PkgConfig::PIXMAN)
