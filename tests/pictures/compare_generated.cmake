# Runs the picture generator into a fresh folder and fails unless every file it writes is
# byte-for-byte the committed one in assets/, and every committed picture was written.
#   cmake -DGENERATOR=... -DCOMMITTED=.../assets -DOUTPUT=... -P compare_generated.cmake
file(REMOVE_RECURSE "${OUTPUT}")
execute_process(COMMAND "${GENERATOR}" "${OUTPUT}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "velantor-pictures failed: ${status}")
endif()

file(GLOB_RECURSE generated RELATIVE "${OUTPUT}" "${OUTPUT}/*")
file(GLOB committed RELATIVE "${COMMITTED}"
  "${COMMITTED}/*.png" "${COMMITTED}/*.jpg" "${COMMITTED}/icon/*")
list(APPEND generated ${committed})
list(REMOVE_DUPLICATES generated)
list(SORT generated)

set(problems "")
foreach(name IN LISTS generated)
  if(NOT EXISTS "${COMMITTED}/${name}")
    string(APPEND problems "  ${name}: not committed\n")
  elseif(NOT EXISTS "${OUTPUT}/${name}")
    string(APPEND problems "  ${name}: committed but no longer generated\n")
  else()
    execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${OUTPUT}/${name}"
                    "${COMMITTED}/${name}" RESULT_VARIABLE differs)
    if(NOT differs EQUAL 0)
      string(APPEND problems "  ${name}: differs from the generator's output\n")
    endif()
  endif()
endforeach()
if(problems)
  message(FATAL_ERROR "Committed pictures do not match velantor-pictures "
                      "(regenerate with: velantor-pictures assets):\n${problems}")
endif()
list(LENGTH generated count)
message(STATUS "${count} pictures match")
