# The product: harlequinox.asi, a 32-bit PE DLL with no exports that imports
# from system DLLs only (KERNEL32.dll, msvcrt.dll). Also the Windows build of
# the companion tool and the stand-in host of the Wine check.
enable_language(RC)

# The game folder holds no C++ run-time DLLs: link the run-time, libgcc and
# (with the posix thread model) winpthreads into each binary.
set(HQX_STATIC_RUNTIME -static -static-libgcc -static-libstdc++)
# Release binaries carry no symbol table.
set(HQX_STRIP $<$<CONFIG:Release,MinSizeRel>:-s>)


# The plug-in's own code. Only the entry file may construct anything at load:
# the no_dynamic_init test below looks at exactly these objects.
add_library(hqx_plugin_objects OBJECT ${HQX_PLUGIN_SOURCES} src/platform/kernel32_windows.cpp)
target_link_libraries(hqx_plugin_objects PUBLIC hqx_host_free)

add_library(harlequinox_asi SHARED src/platform/dll_entry.cpp src/platform/version.rc)
target_link_libraries(harlequinox_asi PRIVATE hqx_plugin_objects hqx_host_free)
target_include_directories(harlequinox_asi PRIVATE ${CMAKE_BINARY_DIR}/generated)
set_target_properties(harlequinox_asi PROPERTIES PREFIX "" OUTPUT_NAME harlequinox SUFFIX ".asi"
  LINK_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/no_exports.ld)
# No export directory at all: --exclude-all-symbols exports nothing, and the
# script drops the empty export table GNU ld would still write for a DLL.
target_link_options(harlequinox_asi PRIVATE ${HQX_STATIC_RUNTIME} ${HQX_STRIP}
  -Wl,--exclude-all-symbols -Wl,-T,${CMAKE_SOURCE_DIR}/src/platform/no_exports.ld)

file(GLOB HQX_TOOL_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/harlequinox/*.cpp)
# Files and folders through the platform's Windows services, which take the
# long form of a long path.
add_executable(harlequinox_exe ${HQX_TOOL_SOURCES} src/platform/tool_files_windows.cpp
  src/platform/kernel32_windows.cpp src/platform/version.rc)
target_link_libraries(harlequinox_exe PRIVATE hqx_host_free)
target_include_directories(harlequinox_exe PRIVATE ${CMAKE_BINARY_DIR}/generated)
target_compile_definitions(harlequinox_exe PRIVATE $<$<COMPILE_LANGUAGE:RC>:HQX_RC_TOOL>)
set_target_properties(harlequinox_exe PROPERTIES OUTPUT_NAME harlequinox)
# The command line arrives in UTF-16, at wmain.
target_link_options(harlequinox_exe PRIVATE ${HQX_STATIC_RUNTIME} ${HQX_STRIP} -municode)

# The Wine check's stand-in for the host executable: loaded at the 1.0
# executable's base, with an uninitialised section over the host's range
# [0x401000, 0xB00000) and its own code and data above it. Fixed base, no
# relocations: the host's addresses must be where the plug-in expects them.
file(GLOB HQX_STANDIN_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/wine_check/*.cpp)
# It takes the product's system names of paths too, for their own check.
add_executable(standin_host ${HQX_STANDIN_SOURCES} wine_check/host_range.S
  substitute_host/site_call.S src/platform/kernel32_windows.cpp)
target_include_directories(standin_host PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(standin_host PRIVATE hqx_host_free)
target_link_options(standin_host PRIVATE ${HQX_STATIC_RUNTIME}
  -Wl,--image-base,0x400000 -Wl,--disable-dynamicbase -Wl,--disable-reloc-section
  -Wl,--section-start,.hostimg=0x401000 -Wl,--section-start,.text=0xB00000)

# The Wine check's small program of the game folder: a small image linked
# away from the host's base, into which the plug-in is loaded too.
add_executable(small_program wine_check/small_program/small_program.cpp)
target_link_options(small_program PRIVATE -static-libgcc -Wl,--image-base,0x20000000)

# The Wine check's reader of the console: runs the tool on a console and
# reads back what the screen shows.
add_executable(console_check wine_check/console_check/console_check.cpp)
target_link_options(console_check PRIVATE ${HQX_STATIC_RUNTIME} -municode)

enable_testing()
# Global objects of the plug-in must be constant-initialised, so that the
# entry file's one object is the only code that runs at load. The check reads
# the start-up functions GCC puts in .text.startup, which it does only when
# optimising.
if(CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
  add_test(NAME no_dynamic_init
    COMMAND sh ${CMAKE_SOURCE_DIR}/cmake/check_static_init.sh ${CMAKE_OBJDUMP}
      "$<TARGET_OBJECTS:hqx_plugin_objects>" "$<TARGET_OBJECTS:hqx_host_free>"
    COMMAND_EXPAND_LISTS)
endif()
include(cmake/fuzz_replay.cmake)
add_test(NAME product_dll
  COMMAND sh ${CMAKE_SOURCE_DIR}/cmake/check_product_dll.sh ${CMAKE_OBJDUMP}
    $<TARGET_FILE:harlequinox_asi>)
