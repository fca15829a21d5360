# plumora_compile_scenes(<target> <source_dir> <output_dir>)
# Compiles every <source_dir>/**/<name>.scene.json to <output_dir>/<same relative
# folder>/<name>.scenova with the scenec tool at build time; <target> depends on
# the compiled files, so they exist before it is built.
function(plumora_compile_scenes target source_dir output_dir)
  plumora_compile_sources(${target} ${source_dir} ${output_dir} scenec ".scene.json" ".scenova" scenes)
endfunction()

# plumora_compile_sources(<target> <source_dir> <output_dir> <tool> <in_suffix> <out_suffix> <kind>)
# The rule of both: every <source_dir>/**/<name><in_suffix> becomes
# <output_dir>/<same relative folder>/<name><out_suffix> by "<tool> compile in out",
# under one custom target per call (<target>_<kind>, numbered when taken).
function(plumora_compile_sources target source_dir output_dir tool in_suffix out_suffix kind)
  get_filename_component(source_dir ${source_dir} ABSOLUTE)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${source_dir}/*${in_suffix})
  string(REPLACE "." "\\." in_pattern ${in_suffix})
  set(outputs)
  foreach(src IN LISTS sources)
    file(RELATIVE_PATH rel ${source_dir} ${src})
    string(REGEX REPLACE "${in_pattern}$" "${out_suffix}" rel_out ${rel})
    set(out ${output_dir}/${rel_out})
    get_filename_component(out_dir ${out} DIRECTORY)
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
      COMMAND ${tool} compile ${src} ${out}
      DEPENDS ${tool} ${src}
      COMMENT "Compiling ${rel}"
      VERBATIM)
    list(APPEND outputs ${out})
  endforeach()

  # One custom target per call, so a target may take files from several folders.
  set(name ${target}_${kind})
  set(n 1)
  while(TARGET ${name})
    math(EXPR n "${n} + 1")
    set(name ${target}_${kind}${n})
  endwhile()
  add_custom_target(${name} DEPENDS ${outputs})
  add_dependencies(${target} ${name})
endfunction()
