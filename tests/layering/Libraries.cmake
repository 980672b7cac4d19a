# zt_layering_libraries(<output>): writes at the generate step, for the layer
# test, one line per library of src/: "<library>\t<folder relative to
# src/>\t<links>", the links being its direct LINK_LIBRARIES and
# INTERFACE_LINK_LIBRARIES with their generator expressions resolved. Called
# after every folder of src/ is added, so that their libraries are known.
function(zt_layering_libraries output)
  set(content "")
  set(folders ${PROJECT_SOURCE_DIR})
  while(folders)
    list(POP_FRONT folders folder)
    get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    list(APPEND folders ${subfolders})
    file(RELATIVE_PATH place ${PROJECT_SOURCE_DIR}/src ${folder})
    if(place MATCHES "^\\.\\.")
      continue()
    endif()
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(type MATCHES "_LIBRARY$")
        string(APPEND content "${target}\t${place}\t"
               "$<TARGET_GENEX_EVAL:${target},$<TARGET_PROPERTY:${target},LINK_LIBRARIES>>;"
               "$<TARGET_GENEX_EVAL:${target},$<TARGET_PROPERTY:${target},INTERFACE_LINK_LIBRARIES>>\n")
      endif()
    endforeach()
  endwhile()
  file(GENERATE OUTPUT ${output} CONTENT "${content}")
endfunction()
