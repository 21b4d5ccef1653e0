# One library per layer, made of every .cpp file in the layer's folder. A layer
# whose folder holds no sources yet is an interface library with the same links,
# so the layers above it build the same way before and after it lands.

function(qr_add_layer name)
  cmake_parse_arguments(L "" "" "SOURCES;LINKS" ${ARGN})
  if(L_SOURCES)
    add_library(${name} STATIC ${L_SOURCES})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${L_LINKS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${L_LINKS})
  endif()
endfunction()

# The sources of a layer folder for QR_PLATFORM: every shared .cpp file, plus the platform files
# of this platform only. Files ending in _posix, _win32 or _web belong to that platform; files
# ending in _desktop are shared by the two desktop platforms (posix and win32).
function(qr_platform_sources out dir)
  file(GLOB all CONFIGURE_DEPENDS ${dir}/*.cpp)
  set(sources)
  foreach(src ${all})
    get_filename_component(name ${src} NAME_WE)
    if(name MATCHES "_(posix|win32|web)$")
      if(CMAKE_MATCH_1 STREQUAL QR_PLATFORM)
        list(APPEND sources ${src})
      endif()
    elseif(name MATCHES "_desktop$")
      if(QR_PLATFORM STREQUAL "posix" OR QR_PLATFORM STREQUAL "win32")
        list(APPEND sources ${src})
      endif()
    else()
      list(APPEND sources ${src})
    endif()
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()
