# The companion tool for Linux and its tests.
add_executable(harlequinox tools/harlequinox/main.cpp)
target_link_libraries(harlequinox PRIVATE hqx_host_free)
