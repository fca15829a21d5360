# plumora_compile_layouts(<target> <source_dir> <output_dir>)
# Compiles every <source_dir>/**/<name>.layout.json to <output_dir>/<same
# relative folder>/<name>.ccbi with the layoutc tool at build time; <target>
# depends on the compiled files.
function(plumora_compile_layouts target source_dir output_dir)
  plumora_compile_sources(${target} ${source_dir} ${output_dir} layoutc ".layout.json" ".ccbi" layouts)
endfunction()
