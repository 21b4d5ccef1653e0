# The browser build's program: quadrant-rush.js and .wasm, the data folder packed beside them as
# quadrant-rush.data (mounted at /data), and the page of web/ and the game's icon copied next
# to them.
if(NOT EXISTS ${QR_DATA_DIR}/.generated)
  message(FATAL_ERROR "QR_WEB_DATA_DIR must name a generated data folder (scripts/web.sh sets it)")
endif()
set_target_properties(quadrant-rush PROPERTIES SUFFIX ".js")
target_link_options(quadrant-rush PRIVATE
  "SHELL:-s ALLOW_MEMORY_GROWTH=1"
  "SHELL:-s ENVIRONMENT=web"
  "SHELL:-s FORCE_FILESYSTEM=1"
  "SHELL:-s EXIT_RUNTIME=1"
  "SHELL:-s EXPORTED_RUNTIME_METHODS=['FS','IDBFS','addRunDependency','removeRunDependency']"
  -lidbfs.js
  "SHELL:--preload-file ${QR_DATA_DIR}@/data"
  "SHELL:--exclude-file ${QR_DATA_DIR}/icons"
  "SHELL:--exclude-file ${QR_DATA_DIR}/.generated"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/save_folder.js")
set_property(TARGET quadrant-rush APPEND PROPERTY LINK_DEPENDS
  ${CMAKE_SOURCE_DIR}/web/save_folder.js ${QR_DATA_DIR}/.generated)
# The page and the icon are copied whenever they change, not only when the program relinks.
set(qr_icon ${QR_DATA_DIR}/icons/hicolor/64x64/apps/quadrant-rush.png)
add_custom_command(OUTPUT ${QR_PROGRAM_DIR}/index.html ${QR_PROGRAM_DIR}/icon.png
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/index.html ${QR_PROGRAM_DIR}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy ${qr_icon} ${QR_PROGRAM_DIR}/icon.png
  DEPENDS ${CMAKE_SOURCE_DIR}/web/index.html ${qr_icon})
add_custom_target(qr_web_page DEPENDS ${QR_PROGRAM_DIR}/index.html ${QR_PROGRAM_DIR}/icon.png)
add_dependencies(quadrant-rush qr_web_page)
