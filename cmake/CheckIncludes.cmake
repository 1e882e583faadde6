# Checks the includes of one engine module (run with cmake -P at build time).
#   MODULE        the module's folder under platform/
#   ALLOWED       the platform modules it may include, separated by |
#   GAME_FOLDERS  the game's top folders, separated by | (never included by the engine)
#   FILES         the module's sources and headers
#   STAMP         written when every file passes
# Only quoted includes are looked at: outside libraries come in with <...>.
set(problems)
foreach(f ${FILES})
  if(f STREQUAL "")
    continue()
  endif()
  file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${lines})
    if(NOT line MATCHES "\"([^\"]*)\"")
      continue()
    endif()
    set(inc ${CMAKE_MATCH_1})
    if(inc MATCHES "^platform/([^/]+)/")
      set(target_module ${CMAKE_MATCH_1})
      if(NOT target_module MATCHES "^(${ALLOWED})$")
        list(APPEND problems "${f}: includes ${inc}: platform/${MODULE} may include only platform/{${ALLOWED}}")
      endif()
    elseif(inc MATCHES "^(${GAME_FOLDERS})/")
      list(APPEND problems "${f}: includes the game header ${inc}: the engine knows nothing of the game")
    endif()
  endforeach()
endforeach()
if(problems)
  string(REPLACE ";" "\n  " text "${problems}")
  message(FATAL_ERROR "include order broken in platform/${MODULE}:\n  ${text}")
endif()
file(WRITE ${STAMP} "ok\n")
