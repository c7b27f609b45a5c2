# The PSD writer tests and the read-back of written files by another reader: the test
# PsdWriterReadback (discovered with the other tests of test_pixkit) writes documents and runs
# psd_tools_readback.py on them with the system's Python, where scripts/install-deps puts
# python3-psd-tools.
find_program(PV_SYSTEM_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
target_compile_definitions(test_pixkit PRIVATE
  PV_PYTHON3="${PV_SYSTEM_PYTHON3}"
  PV_PSD_READBACK_SCRIPT="${CMAKE_CURRENT_SOURCE_DIR}/psd_tools_readback.py")
