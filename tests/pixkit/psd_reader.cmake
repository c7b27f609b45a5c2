# The PSD reader tests and their cross-check against another reader: psd_dump (a C client of
# the library, so not part of test_pixkit) prints what the library reads from every test PSD,
# and psd_peer_check.py compares it with what psd-tools decodes from the same files.
add_executable(psd_dump ${CMAKE_CURRENT_SOURCE_DIR}/psd_dump.c)
target_link_libraries(psd_dump PRIVATE pixkit)
add_test(NAME pixkit.psd_peer_check
         COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/psd_peer_check.py $<TARGET_FILE:psd_dump>
                 ${CMAKE_CURRENT_SOURCE_DIR}/data/psd)
set_tests_properties(pixkit.psd_peer_check PROPERTIES TIMEOUT 120)
