# qm_bench_gl_calls(<target>): links the benchmark with the GL wrappers of BenchGLCalls.h (one
# name per wrapper defined at the end of that header).
function(qm_bench_gl_calls target)
  if(NOT TARGET ${target})
    return()
  endif()
  foreach(name glDrawArrays glDrawElements glBindTexture glBlendFunc glEnable glDisable glTexParameteri
               glLineWidth glStencilFunc glStencilOp glColorMask)
    target_link_options(${target} PRIVATE "LINKER:--wrap=${name}")
  endforeach()
endfunction()
