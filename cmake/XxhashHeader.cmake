# xxHash, used header-only (XXH_INLINE_ALL): no library to link. The cross
# build sees the one header, not the rest of /usr/include.
if(WIN32)
  vorn_system_header_file(xxhash_header xxhash.h)
else()
  find_path(XXHASH_INCLUDE_DIR xxhash.h REQUIRED)
  add_library(xxhash_header INTERFACE)
  target_include_directories(xxhash_header SYSTEM INTERFACE ${XXHASH_INCLUDE_DIR})
endif()
