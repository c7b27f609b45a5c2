# The filters benchmark's peer: OpenCV's blurs, filter2D, LUT and resize.
include(${CMAKE_SOURCE_DIR}/cmake/PvOpenCV.cmake)
pv_link_opencv(bench_filters)
