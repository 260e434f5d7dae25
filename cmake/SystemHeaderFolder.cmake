# An interface target that makes one folder of the system's headers visible,
# as <folder/...>, without the rest of /usr/include: the cross compiler must
# never see the host's C library headers.
function(vorn_system_header_folder target folder)
  set(root ${CMAKE_BINARY_DIR}/system-headers/${target})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK /usr/include/${folder} ${root}/${folder} SYMBOLIC)
  add_library(${target} INTERFACE)
  target_include_directories(${target} SYSTEM INTERFACE ${root})
endfunction()

# The same for one header file of /usr/include, seen as <file>.
function(vorn_system_header_file target file)
  set(root ${CMAKE_BINARY_DIR}/system-headers/${target})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK /usr/include/${file} ${root}/${file} SYMBOLIC)
  add_library(${target} INTERFACE)
  target_include_directories(${target} SYSTEM INTERFACE ${root})
endfunction()
