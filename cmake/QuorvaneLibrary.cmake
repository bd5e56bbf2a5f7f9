# quorvane_library(NAME SOURCES...): a static library, or an empty interface library while the
# folder has no sources yet, so the tree configures at every step.
function(quorvane_library name)
  if(ARGN)
    add_library(${name} STATIC ${ARGN})
    set(${name}_KIND PUBLIC PARENT_SCOPE)
  else()
    add_library(${name} INTERFACE)
    set(${name}_KIND INTERFACE PARENT_SCOPE)
  endif()
endfunction()
