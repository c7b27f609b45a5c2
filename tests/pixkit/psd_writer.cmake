# The PSD writer tests and the read-back of written files by another reader: the test
# PsdWriterReadback (discovered with the other tests of test_pixkit) writes documents and runs
# psd_tools_readback.py on them with the system's Python (found in tests/CMakeLists.txt).
target_compile_definitions(test_pixkit PRIVATE
  PV_PYTHON3="${PV_SYSTEM_PYTHON3}"
  PV_PSD_READBACK_SCRIPT="${CMAKE_CURRENT_SOURCE_DIR}/psd_tools_readback.py")
