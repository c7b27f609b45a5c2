# Build helpers shared by every folder: warning and sanitizer flags, and the engine folders as
# libraries (every .cpp directly inside a folder; qt/ subfolders never).

function(pv_setup_warnings_and_sanitizers)
  add_compile_options(-Wall -Wextra)
  if(PV_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
  endif()
  if(PV_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
      message(FATAL_ERROR "PV_FUZZ needs clang (use the 'fuzz' preset)")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
  endif()
endfunction()

# An engine folder is a static library pv_<folder> built on the folders it names (and what
# those build on). It sees only those folders' headers, through a view of the source tree
# that holds links to them alone, so an include that reaches a higher folder does not compile.
# pixkit lies below every folder.
function(pv_engine_folder folder)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "ON")
  set(visible ${folder} pixkit)
  foreach(lower ${arg_ON})
    get_target_property(lowerVisible pv_${lower} PV_VISIBLE_FOLDERS)
    list(APPEND visible ${lowerVisible})
  endforeach()
  list(REMOVE_DUPLICATES visible)
  set(view ${CMAKE_BINARY_DIR}/layers/${folder})
  file(REMOVE_RECURSE ${view})
  file(MAKE_DIRECTORY ${view})
  foreach(name ${visible})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${name} ${view}/${name} SYMBOLIC)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  add_library(pv_${folder} STATIC ${sources})
  target_include_directories(pv_${folder} PUBLIC ${view})
  list(TRANSFORM arg_ON PREPEND pv_)
  target_link_libraries(pv_${folder} PUBLIC ${arg_ON} pixkit)
  set_target_properties(pv_${folder} PROPERTIES PV_VISIBLE_FOLDERS "${visible}")
endfunction()
