# Build settings that every target of the project takes for itself: warnings, and the sanitizers
# when VELANTOR_SANITIZE is on. Each target opts in by name, so nothing leaks into imported or
# generated targets.
function(velantor_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(VELANTOR_SANITIZE)
    target_compile_options(${target} PRIVATE
      -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()
