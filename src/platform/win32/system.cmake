# The non-UI part of the Windows backend: WinINet transport, private-profile store, OS
# facts, machine facts, URL cache and installer signatures. Included from this folder's
# CMakeLists.txt; the client and the tests link quentessal_win32_system.

# The publisher a downloaded installer must be signed by: the simple display name (CN) of
# the signing certificate. The default is the demo publisher, whose certificate the build
# makes below and signs the test installers with.
set(QUENTESSAL_DEMO_PUBLISHER "QuenTessal Demo Publisher" CACHE INTERNAL
    "Common name of the demo signing certificate")
set(QUENTESSAL_UPDATE_PUBLISHER "${QUENTESSAL_DEMO_PUBLISHER}" CACHE STRING
    "Publisher (certificate simple display name) that downloaded installers must be signed by")
if(QUENTESSAL_UPDATE_PUBLISHER STREQUAL "" OR QUENTESSAL_UPDATE_PUBLISHER MATCHES "[\"\\\\]")
  message(FATAL_ERROR "QUENTESSAL_UPDATE_PUBLISHER must be a non-empty name without quotes or backslashes")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/win32_update_publisher.cpp.in
               ${CMAKE_BINARY_DIR}/generated/win32_update_publisher.cpp @ONLY)

add_library(quentessal_win32_system STATIC
  ${CMAKE_CURRENT_LIST_DIR}/win32_http_transport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/win32_installer_signature.cpp
  ${CMAKE_CURRENT_LIST_DIR}/win32_machine_facts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/win32_profile_store.cpp
  ${CMAKE_CURRENT_LIST_DIR}/win32_registry_facts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/win32_system_facts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/win32_url_cache.cpp
  ${CMAKE_BINARY_DIR}/generated/win32_update_publisher.cpp)
target_link_libraries(quentessal_win32_system PRIVATE quentessal_platform_std
  INTERFACE quentessal_core
  PUBLIC wininet wintrust crypt32 version iphlpapi shell32 ole32 oleaut32 uuid advapi32)

# The demo signing certificates: made once per build folder with openssl, never committed.
# "demo" is the demo publisher's; "other" belongs to another publisher, for the tests that
# must see a valid signature refused.
find_program(QUENTESSAL_OPENSSL openssl REQUIRED)
set(QUENTESSAL_SIGNING_DIR ${CMAKE_BINARY_DIR}/demo-keys CACHE INTERNAL "")
function(quentessal_make_signing_certificate label common_name)
  set(key ${QUENTESSAL_SIGNING_DIR}/${label}-signing-key.pem)
  set(cert ${QUENTESSAL_SIGNING_DIR}/${label}-signing-cert.pem)
  if(NOT EXISTS ${key} OR NOT EXISTS ${cert})
    file(MAKE_DIRECTORY ${QUENTESSAL_SIGNING_DIR})
    execute_process(
      COMMAND ${QUENTESSAL_OPENSSL} req -x509 -newkey rsa:2048 -nodes -sha256 -days 3650
              -subj "/CN=${common_name}" -keyout ${key} -out ${cert}
      RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "openssl could not make the ${label} signing certificate")
    endif()
    file(CHMOD ${key} PERMISSIONS OWNER_READ OWNER_WRITE)
  endif()
endfunction()
quentessal_make_signing_certificate(demo "${QUENTESSAL_DEMO_PUBLISHER}")
quentessal_make_signing_certificate(other "Some Other Publisher")
