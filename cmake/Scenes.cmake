# plumora_compile_scenes(<target> <source_dir> <output_dir>)
# Compiles every <source_dir>/**/<name>.scene.json to <output_dir>/<same relative
# folder>/<name>.scenova with the scenec tool at build time; <target> depends on
# the compiled files, so they exist before it is built.
function(plumora_compile_scenes target source_dir output_dir)
  get_filename_component(source_dir ${source_dir} ABSOLUTE)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${source_dir}/*.scene.json)
  set(outputs)
  foreach(src IN LISTS sources)
    file(RELATIVE_PATH rel ${source_dir} ${src})
    string(REGEX REPLACE "\\.scene\\.json$" ".scenova" rel_out ${rel})
    set(out ${output_dir}/${rel_out})
    get_filename_component(out_dir ${out} DIRECTORY)
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
      COMMAND scenec compile ${src} ${out}
      DEPENDS scenec ${src}
      COMMENT "Compiling scene ${rel}"
      VERBATIM)
    list(APPEND outputs ${out})
  endforeach()

  # One custom target per call, so a target may take scenes from several folders.
  set(name ${target}_scenes)
  set(n 1)
  while(TARGET ${name})
    math(EXPR n "${n} + 1")
    set(name ${target}_scenes${n})
  endwhile()
  add_custom_target(${name} DEPENDS ${outputs})
  add_dependencies(${target} ${name})
endfunction()
