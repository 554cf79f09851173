# The shared library VLK01: the data files' managers per logical thread and the
# library's start-up and shut-down, over the dictionary. Its sources
# (dictionary/Vlk01*.cpp) belong to VLK01 only, not to the dictionary library.
get_target_property(dictionary_sources dictionary SOURCES)
list(FILTER dictionary_sources EXCLUDE REGEX "/dictionary/Vlk01[^/]*\\.cpp$")
set_target_properties(dictionary PROPERTIES SOURCES "${dictionary_sources}")

add_custom_command(
  OUTPUT ${dictionary_generated}/Vlk01Access.h
  COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/generator/managersgen.py
          ${dictionary_generated}/Records.h ${dictionary_generated}/Vlk01Access.h
  DEPENDS ${dictionary_generated}/Records.h ${CMAKE_CURRENT_SOURCE_DIR}/generator/managersgen.py
  COMMENT "Generating the per-file manager references"
  VERBATIM)

file(GLOB vlk01_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/Vlk01*.cpp)
add_library(VLK01 SHARED ${vlk01_sources} ${dictionary_generated}/Vlk01Access.h)
target_include_directories(VLK01 PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR}/generated)
target_link_libraries(VLK01 PUBLIC dictionary platform_classlib platform_storage platform_runtime platform_login)
