# Every .cpp under a library folder belongs to it, so adding a file never
# means editing a CMakeLists (several people work on the tree at once).
function(tavo_glob_sources out dir)
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.h")
  set(${out} ${_srcs} PARENT_SCOPE)
endfunction()

# One Qt Test executable per tests/<kind>/test_<name>.cpp.
# Tests run offscreen, in test mode and with a timeout.
function(tavo_add_tests kind)
  file(GLOB _tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${kind}/test_*.cpp")
  foreach(_src ${_tests})
    get_filename_component(_name "${_src}" NAME_WE)
    set(_target "${kind}_${_name}")
    add_executable(${_target} "${_src}")
    target_link_libraries(${_target} PRIVATE tavo_test_support)
    add_test(NAME ${_target} COMMAND ${_target})
    set_tests_properties(${_target} PROPERTIES
      TIMEOUT 300
      LABELS ${kind}
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=en_US.UTF-8;TAVO_SOURCE_DIR=${CMAKE_SOURCE_DIR};TAVO_BINARY_DIR=${CMAKE_BINARY_DIR}")
  endforeach()
endfunction()
