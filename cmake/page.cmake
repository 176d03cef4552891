# The settings page: the companion tool's rules compiled to WebAssembly
# with Emscripten (configure with emcmake), behind one JSON entry point,
# and one self-contained settings.html that embeds them.

# clang 14 cannot constant-evaluate libstdc++'s std::string constructor
# (see tool.cmake); the page does not need constinit's load-order check.
include(CheckCXXSourceCompiles)
check_cxx_source_compiles("#include <string>\nconstinit std::string s;\nint main() {}"
  HQX_CONSTINIT_STRING)
if(NOT HQX_CONSTINIT_STRING)
  set(HQX_NO_CONSTINIT constinit=)
endif()

# The host-free files the page's rules need (Emscripten's C++ library
# lacks a few C++20 pieces that other host-free files use).
set_target_properties(hqx_host_free PROPERTIES EXCLUDE_FROM_ALL ON)
add_library(hqx_page_host_free STATIC ${HQX_PAGE_HOST_FREE_SOURCES})
target_include_directories(hqx_page_host_free PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_compile_definitions(hqx_page_host_free PUBLIC ${HQX_NO_CONSTINIT})

set(HQX_TOOL_DIR ${CMAKE_SOURCE_DIR}/tools/harlequinox)
add_executable(hqx_rules ${HQX_PAGE_SOURCES} ${HQX_PAGE_TOOL_SOURCES})
target_include_directories(hqx_rules PRIVATE ${HQX_TOOL_DIR} ${CMAKE_BINARY_DIR}/generated)
target_link_libraries(hqx_rules PRIVATE hqx_page_host_free)
set_target_properties(hqx_rules PROPERTIES SUFFIX .js)
# A script and its module, made for a page: no file system, no node; the
# page hands the module's bytes over itself, so nothing is fetched.
target_link_options(hqx_rules PRIVATE -sMODULARIZE=1
  -sEXPORT_NAME=HarlequinoxRules -sENVIRONMENT=web -sFILESYSTEM=0 -sALLOW_MEMORY_GROWTH=1
  -sEXPORTED_FUNCTIONS=_hqx_call,_hqx_buffer,_malloc,_free -sEXPORTED_RUNTIME_METHODS=UTF8ToString,stringToUTF8,lengthBytesUTF8,HEAPU8)

# The page: its markup, style and script with the rules and the README's
# one-line effects inlined, under a Content-Security-Policy that allows no
# network request.
set(HQX_PAGE_INPUTS ${CMAKE_SOURCE_DIR}/page/settings.html ${CMAKE_SOURCE_DIR}/page/settings.css
  ${CMAKE_SOURCE_DIR}/page/settings.js ${CMAKE_SOURCE_DIR}/README.md)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/settings.html
  COMMAND python3 ${CMAKE_SOURCE_DIR}/page/build_page.py --source ${CMAKE_SOURCE_DIR}
    --rules $<TARGET_FILE:hqx_rules>
    --module $<TARGET_FILE_DIR:hqx_rules>/hqx_rules.wasm --output ${CMAKE_BINARY_DIR}/settings.html
  DEPENDS hqx_rules ${HQX_PAGE_INPUTS} ${CMAKE_SOURCE_DIR}/page/build_page.py
  COMMENT "Assembling settings.html")
add_custom_target(settings_page ALL DEPENDS ${CMAKE_BINARY_DIR}/settings.html)
