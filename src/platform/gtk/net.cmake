# Networking and installer signatures of the Linux backend: the libcurl transport, the
# check of downloaded installers' Ed25519 trailer (src/platform/signature) and the build's
# update key. Included from this
# folder's CMakeLists.txt after quentessal_gtk is defined.
find_package(CURL REQUIRED)
find_package(OpenSSL REQUIRED)
find_program(QUENTESSAL_OPENSSL openssl REQUIRED)

# The demo signing key: made once per build folder, never committed. The demo platform
# signs its installer with it; the client trusts it unless QUENTESSAL_UPDATE_PUBLIC_KEY
# names another key.
set(QUENTESSAL_DEMO_SIGNING_KEY ${CMAKE_BINARY_DIR}/demo-keys/update-signing-key.pem
    CACHE INTERNAL "Private Ed25519 key of the demo installer")
if(NOT EXISTS ${QUENTESSAL_DEMO_SIGNING_KEY})
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/demo-keys)
  execute_process(
    COMMAND ${QUENTESSAL_OPENSSL} genpkey -algorithm ed25519 -out ${QUENTESSAL_DEMO_SIGNING_KEY}
    RESULT_VARIABLE keygen_result OUTPUT_QUIET ERROR_QUIET)
  if(NOT keygen_result EQUAL 0)
    message(FATAL_ERROR "openssl could not make the demo signing key")
  endif()
  file(CHMOD ${QUENTESSAL_DEMO_SIGNING_KEY} PERMISSIONS OWNER_READ OWNER_WRITE)
endif()
execute_process(
  COMMAND ${QUENTESSAL_OPENSSL} pkey -in ${QUENTESSAL_DEMO_SIGNING_KEY} -pubout -outform DER
          -out ${CMAKE_BINARY_DIR}/demo-keys/update-signing-key.pub.der
  RESULT_VARIABLE pubkey_result OUTPUT_QUIET ERROR_QUIET)
if(NOT pubkey_result EQUAL 0)
  message(FATAL_ERROR "openssl could not read the demo signing key")
endif()
file(READ ${CMAKE_BINARY_DIR}/demo-keys/update-signing-key.pub.der demo_public_der HEX)
# The DER form is a 12-byte header and the 32 key bytes.
string(SUBSTRING ${demo_public_der} 24 64 QUENTESSAL_DEMO_PUBLIC_KEY)
set(QUENTESSAL_DEMO_PUBLIC_KEY ${QUENTESSAL_DEMO_PUBLIC_KEY} CACHE INTERNAL "Public demo key, hex")

set(QUENTESSAL_UPDATE_PUBLIC_KEY "" CACHE STRING
    "Ed25519 public key (64 hex digits) that downloaded installers must be signed with; empty: the build folder's demo key")
if(QUENTESSAL_UPDATE_PUBLIC_KEY STREQUAL "")
  set(update_key_hex ${QUENTESSAL_DEMO_PUBLIC_KEY})
else()
  set(update_key_hex ${QUENTESSAL_UPDATE_PUBLIC_KEY})
endif()
string(TOLOWER ${update_key_hex} update_key_hex)
if(NOT update_key_hex MATCHES "^[0-9a-f]+$")
  message(FATAL_ERROR "QUENTESSAL_UPDATE_PUBLIC_KEY must be 64 hexadecimal digits")
endif()
string(LENGTH ${update_key_hex} update_key_length)
if(NOT update_key_length EQUAL 64)
  message(FATAL_ERROR "QUENTESSAL_UPDATE_PUBLIC_KEY must be 64 hexadecimal digits")
endif()
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," QUENTESSAL_UPDATE_KEY_BYTES ${update_key_hex})
configure_file(${CMAKE_CURRENT_LIST_DIR}/update_public_key.cpp.in
               ${CMAKE_BINARY_DIR}/generated/update_public_key.cpp @ONLY)

target_sources(quentessal_gtk PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/curl_http_transport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/curl_library.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gio_proxy.cpp
  ${CMAKE_CURRENT_LIST_DIR}/crypto_library.cpp
  ${CMAKE_CURRENT_LIST_DIR}/linux_installer_signature.cpp
  ${CMAKE_BINARY_DIR}/generated/update_public_key.cpp)
# libcurl is opened at the first transfer (curl_library.h), not linked: only its headers.
target_include_directories(quentessal_gtk PRIVATE
  $<TARGET_PROPERTY:CURL::libcurl,INTERFACE_INCLUDE_DIRECTORIES>)
# libcrypto is opened at the first installer check (crypto_library.h): the check alone.
target_link_libraries(quentessal_gtk PUBLIC ${CMAKE_DL_LIBS} quentessal_installer_verify)
