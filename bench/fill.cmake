# The fill benchmark's peer: OpenCV's floodFill and fillPoly.
include(${CMAKE_SOURCE_DIR}/cmake/PvOpenCV.cmake)
pv_link_opencv(bench_fill)
