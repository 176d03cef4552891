# Sources of the plug-in, shared by the product and the substitute host.

# Host-free: decides without touching the host; the companion tool links
# these too. Keep such files listed here.
set(HQX_HOST_FREE_SOURCES
  src/characters/cutscene_reader.cpp
  src/characters/model_lists.cpp
  src/characters/ped_rules.cpp
  src/frame/config_reader.cpp
  src/frame/image_headers.cpp
  src/frame/random.cpp
  src/missions/mission_order.cpp
  src/missions/mission_fix_rules.cpp
  src/missions/mission_tables.cpp
  src/colours/colour_draws.cpp
  src/colours/colour_generation.cpp
  src/weapons/pickup_tables.cpp
  src/vehicles/vehicle_classes.cpp
  src/vehicles/pattern_table.cpp
  src/vehicles/world_vehicle_rules.cpp
  src/voice/subtitle_keys.cpp
  src/voice/subtitle_map.cpp
  src/voice/text_answer.cpp
  src/voice/text_cache.cpp
  src/voice/voice_line_rules.cpp
)

# The companion tool's files that decide without a file or console: the
# warnings about a config.cfg. The settings page links them too.
set(HQX_TOOL_RULE_SOURCES
  tools/harlequinox/config_warnings.cpp
  tools/harlequinox/colour_switch_warnings.cpp
  tools/harlequinox/edit_distance.cpp
  tools/harlequinox/quoting.cpp
)

# Everything else under src/ touches the host (patching, handlers, host
# calls) and goes into the plug-in only: every folder but the platform's,
# whose files each build picks for itself, so a new feature's folder is in
# without a line here.
file(GLOB HQX_PLUGIN_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*/*.cpp)
file(GLOB HQX_PLATFORM_SOURCES ${CMAKE_SOURCE_DIR}/src/platform/*.cpp)
list(REMOVE_ITEM HQX_PLUGIN_SOURCES ${HQX_PLATFORM_SOURCES})
foreach(f ${HQX_HOST_FREE_SOURCES})
  list(REMOVE_ITEM HQX_PLUGIN_SOURCES ${CMAKE_SOURCE_DIR}/${f})
endforeach()

# The companion tool's files that the settings page's rules link
# (page/binding.cpp) besides those: what they compute needs no file or
# console (the commands' files among them are linked for the readers they
# hold).
set(HQX_PAGE_TOOL_SOURCES
  ${HQX_TOOL_RULE_SOURCES}
  tools/harlequinox/command_io.cpp
  tools/harlequinox/cutscene_models_command.cpp
  tools/harlequinox/doctor_checks.cpp
  tools/harlequinox/game_folder.cpp
  tools/harlequinox/mission_order_output.cpp
  tools/harlequinox/pe_image.cpp
  tools/harlequinox/pickups_report.cpp
  tools/harlequinox/setting_notes.cpp
  tools/harlequinox/settings_code.cpp
  tools/harlequinox/settings_words.cpp
)
# The host-free files they need.
set(HQX_PAGE_HOST_FREE_SOURCES
  src/characters/cutscene_reader.cpp
  src/characters/model_lists.cpp
  src/colours/colour_draws.cpp
  src/frame/config_reader.cpp
  src/frame/image_headers.cpp
  src/frame/random.cpp
  src/missions/mission_order.cpp
  src/missions/mission_tables.cpp
  src/vehicles/vehicle_classes.cpp
  src/weapons/pickup_tables.cpp
)

# The settings page's binding to those rules: its dispatcher, its JSON, the
# colour preview and the game folder the browser opened.
set(HQX_PAGE_SOURCES page/binding.cpp page/colour_preview.cpp page/json.cpp page/page_folder.cpp)
