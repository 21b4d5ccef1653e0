# The Windows program: a windowed program (no console window from Explorer; see
# host/process_entry_win32.cpp for the console it attaches to), with the game's icon and version
# information compiled in by windres.
set_target_properties(quadrant-rush PROPERTIES WIN32_EXECUTABLE ON)

set(qr_icon_dir ${QR_DATA_DIR}/icons/hicolor)
set(qr_icon_sizes 16 24 32 48 64 128 256)
set(QR_WINDOWS_ICON ${CMAKE_CURRENT_BINARY_DIR}/quadrant-rush.ico)
set(qr_icon_parts)
foreach(size ${qr_icon_sizes})
  list(APPEND qr_icon_parts ${size}:${qr_icon_dir}/${size}x${size}/apps/quadrant-rush.png)
endforeach()
add_custom_command(OUTPUT ${QR_WINDOWS_ICON}
  COMMAND bash ${CMAKE_SOURCE_DIR}/packaging/windows/make-ico.sh ${QR_WINDOWS_ICON} ${qr_icon_parts}
  DEPENDS qr_data ${CMAKE_SOURCE_DIR}/packaging/windows/make-ico.sh
  COMMENT "Making the program's icon"
  VERBATIM)
configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/quadrant-rush.rc.in
               ${CMAKE_CURRENT_BINARY_DIR}/quadrant-rush.rc @ONLY)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/quadrant-rush.rc
  PROPERTIES OBJECT_DEPENDS ${QR_WINDOWS_ICON})
target_sources(quadrant-rush PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/quadrant-rush.rc)
