# plumora_compile_layouts(<target> <source_dir> <output_dir>)
# Compiles every <source_dir>/**/<name>.layout.json to <output_dir>/<same
# relative folder>/<name>.ccbi with the layoutc tool at build time; <target>
# depends on the compiled files.
function(plumora_compile_layouts target source_dir output_dir)
  get_filename_component(source_dir ${source_dir} ABSOLUTE)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${source_dir}/*.layout.json)
  set(outputs)
  foreach(src IN LISTS sources)
    file(RELATIVE_PATH rel ${source_dir} ${src})
    string(REGEX REPLACE "\\.layout\\.json$" ".ccbi" rel_out ${rel})
    set(out ${output_dir}/${rel_out})
    get_filename_component(out_dir ${out} DIRECTORY)
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
      COMMAND layoutc compile ${src} ${out}
      DEPENDS layoutc ${src}
      COMMENT "Compiling layout ${rel}"
      VERBATIM)
    list(APPEND outputs ${out})
  endforeach()
  set(name ${target}_layouts)
  set(n 1)
  while(TARGET ${name})
    math(EXPR n "${n} + 1")
    set(name ${target}_layouts${n})
  endwhile()
  add_custom_target(${name} DEPENDS ${outputs})
  add_dependencies(${target} ${name})
endfunction()
