# Sources are picked up by folder so that adding a component never means editing CMake.
function(homefix_glob_sources out_var)
  set(all)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${dir}/*.cpp")
    list(APPEND all ${found})
  endforeach()
  set(${out_var} ${all} PARENT_SCOPE)
endfunction()
