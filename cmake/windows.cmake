# The product: harlequinox.asi, a 32-bit PE DLL with no exports that imports
# from system DLLs only.
add_library(harlequinox_asi SHARED ${HQX_PLUGIN_SOURCES}
  src/platform/kernel32_windows.cpp
  src/platform/dll_entry.cpp)
target_link_libraries(harlequinox_asi PRIVATE hqx_host_free)
set_target_properties(harlequinox_asi PROPERTIES PREFIX "" OUTPUT_NAME harlequinox SUFFIX ".asi")
target_link_options(harlequinox_asi PRIVATE -static -static-libgcc -static-libstdc++
  -Wl,--exclude-all-symbols)

add_executable(harlequinox_exe tools/harlequinox/main.cpp)
target_link_libraries(harlequinox_exe PRIVATE hqx_host_free)
set_target_properties(harlequinox_exe PROPERTIES OUTPUT_NAME harlequinox)
target_link_options(harlequinox_exe PRIVATE -static -static-libgcc -static-libstdc++)
