# The Windows resource script's parts, for QuenTessal.exe. Included by
# src/platform/win32/CMakeLists.txt, so the generated files belong to that folder.
#   - skin_pictures.rc, string_table.rc, menus.rc: written at configure time from
#     resources/png/*.png (and the 2x set resources/png/2x/*.png), strings.txt and menus.txt (the Linux build's sources), so both
#     builds carry the same resources; editing those files re-runs the configure step;
#   - 151.ico: made at build time from resources/icon/151.png by tools/ico-pack, compiled
#     for the build machine with its own C++ compiler (the cross compiler's programs do not
#     run here);
#   - quentessal_version.h: the version for the VERSIONINFO block.
# Sets QUENTESSAL_WINDOWS_RC (the script), QUENTESSAL_WINDOWS_RC_DEPENDS (what it reads) and
# QUENTESSAL_WINDOWS_RC_INCLUDES (its include folders).
set(res ${CMAKE_SOURCE_DIR}/resources)
set(out ${CMAKE_CURRENT_BINARY_DIR}/rc)
file(MAKE_DIRECTORY ${out})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${res}/strings.txt ${res}/menus.txt ${res}/png ${res}/png/2x)

# A text as a resource-script string: quotes doubled, backslashes escaped.
function(quentessal_rc_string text var)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\"\"" text "${text}")
  set(${var} "\"${text}\"" PARENT_SCOPE)
endfunction()

# "PNG" pictures by id.
file(GLOB pngs CONFIGURE_DEPENDS ${res}/png/*.png)
set(body "// Generated from resources/png by resources/windows/resources.cmake.\n")
foreach(png ${pngs})
  get_filename_component(id ${png} NAME_WE)
  string(APPEND body "${id} PNG \"${png}\"\n")
endforeach()
# The 2x set, as "PNG2X" resources of the same ids.
file(GLOB pngs2x CONFIGURE_DEPENDS ${res}/png/2x/*.png)
foreach(png ${pngs2x})
  get_filename_component(id ${png} NAME_WE)
  string(APPEND body "${id} PNG2X \"${png}\"\n")
endforeach()
file(CONFIGURE OUTPUT ${out}/skin_pictures.rc CONTENT "${body}" @ONLY)

# The string table.
file(STRINGS ${res}/strings.txt lines ENCODING UTF-8)
set(body "// Generated from resources/strings.txt by resources/windows/resources.cmake.\nSTRINGTABLE\nBEGIN\n")
foreach(line ${lines})
  if(line MATCHES "^#" OR line STREQUAL "")
    continue()
  endif()
  if(NOT line MATCHES "^([0-9]+)\t(.*)$")
    message(FATAL_ERROR "resources/strings.txt: bad line: ${line}")
  endif()
  quentessal_rc_string("${CMAKE_MATCH_2}" text)
  string(APPEND body "  ${CMAKE_MATCH_1} ${text}\n")
endforeach()
string(APPEND body "END\n")
file(CONFIGURE OUTPUT ${out}/string_table.rc CONTENT "${body}" @ONLY)

# The menus: each "menu ID" is a MENU, each "popup CAPTION" a POPUP in it.
file(STRINGS ${res}/menus.txt lines ENCODING UTF-8)
set(body "// Generated from resources/menus.txt by resources/windows/resources.cmake.\n")
set(open_menu OFF)
set(open_popup OFF)
foreach(line ${lines})
  if(line MATCHES "^#" OR line STREQUAL "")
    continue()
  endif()
  if(line MATCHES "^menu ([0-9]+)$")
    if(open_popup)
      string(APPEND body "  END\n")
    endif()
    if(open_menu)
      string(APPEND body "END\n")
    endif()
    string(APPEND body "${CMAKE_MATCH_1} MENU\nBEGIN\n")
    set(open_menu ON)
    set(open_popup OFF)
  elseif(line MATCHES "^popup (.+)$" AND open_menu)
    if(open_popup)
      string(APPEND body "  END\n")
    endif()
    quentessal_rc_string("${CMAKE_MATCH_1}" text)
    string(APPEND body "  POPUP ${text}\n  BEGIN\n")
    set(open_popup ON)
  elseif(line MATCHES "^item ([0-9]+) (.+)$" AND open_popup)
    quentessal_rc_string("${CMAKE_MATCH_2}" text)
    string(APPEND body "    MENUITEM ${text}, ${CMAKE_MATCH_1}\n")
  elseif(line STREQUAL "separator" AND open_popup)
    string(APPEND body "    MENUITEM SEPARATOR\n")
  else()
    message(FATAL_ERROR "resources/menus.txt: bad line: ${line}")
  endif()
endforeach()
if(open_popup)
  string(APPEND body "  END\n")
endif()
if(open_menu)
  string(APPEND body "END\n")
endif()
file(CONFIGURE OUTPUT ${out}/menus.rc CONTENT "${body}" @ONLY)

# The version: the client's (QUENTESSAL_CLIENT_VERSION), padded to four parts.
file(CONFIGURE OUTPUT ${out}/quentessal_version.h CONTENT
"#define QUENTESSAL_VERSION_BINARY ${QUENTESSAL_CLIENT_VERSION_COMMAS}
#define QUENTESSAL_VERSION_TEXT \"${QUENTESSAL_CLIENT_VERSION}\"\n")

# The icon, by the host-built packer.
find_program(QUENTESSAL_HOST_CXX NAMES c++ g++ clang++ REQUIRED
             DOC "C++ compiler of the build machine, for build-time tools")
set(packer ${CMAKE_CURRENT_BINARY_DIR}/quentessal-ico-pack)
add_custom_command(
  OUTPUT ${packer}
  COMMAND ${QUENTESSAL_HOST_CXX} -std=c++17 -O1 -Wall -Wextra
          ${CMAKE_SOURCE_DIR}/tools/ico-pack/ico_pack.cpp -o ${packer}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/ico-pack/ico_pack.cpp
  COMMENT "Building the icon packer for the build machine"
  VERBATIM)
add_custom_command(
  OUTPUT ${out}/151.ico
  COMMAND ${packer} --out ${out}/151.ico --sizes 16,20,24,32,40,48,64,128 ${res}/icon/151.png
  DEPENDS ${packer} ${res}/icon/151.png
  COMMENT "Packing the application icon"
  VERBATIM)

set(QUENTESSAL_WINDOWS_RC ${res}/windows/QuenTessal.rc)
set(QUENTESSAL_WINDOWS_RC_DEPENDS ${out}/151.ico ${out}/skin_pictures.rc ${out}/string_table.rc
    ${out}/menus.rc ${out}/quentessal_version.h ${res}/windows/QuenTessal.manifest ${pngs} ${pngs2x})
set(QUENTESSAL_WINDOWS_RC_INCLUDES ${out} ${res}/windows)
# For the installer (the icon) and the test clients of another version (their own
# quentessal_version.h, found before this folder's).
set(QUENTESSAL_WINDOWS_RC_OUT ${out} CACHE INTERNAL "Generated parts of the Windows resources")
