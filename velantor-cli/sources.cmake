# The runner's sources without its pictures: for velantor-cli, velantor-cli-pictures and the page.
set(velantor_cli_sources main.cpp options.cpp values.cpp commands.cpp csv.cpp decimal_point.cpp)
list(TRANSFORM velantor_cli_sources PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
