# No module casts a server time or a server double to an integer by itself: the casts go through
# Utils::serverInt and Utils::secondsUntil (core/utils/ServerNumbers.h), which clamp in double
# first. Reports every static_cast to int, long long or time_t whose argument reads a server time or
# double: the server clock, a table or attribute double, or a time accessor (getExpireTime() and the
# like). Run as: cmake -DROOT=<source root> -P CheckServerCasts.cmake
cmake_minimum_required(VERSION 3.20)
if(NOT ROOT)
  message(FATAL_ERROR "ROOT is not set")
endif()

# What marks an argument as a server time or double.
set(markers "serverTime\\(|ServerTime\\(|getDouble\\(|getAttr\\(|toDouble\\(|Time\\(\\)|TimeLeft\\(|getStateFinish\\(|Duration\\(\\)")
set(casts "static_cast<int>(" "static_cast<long long>(" "static_cast<std::int64_t>(" "static_cast<std::time_t>("
          "static_cast<time_t>(")

# The text from `start` up to the parenthesis that closes the one just before it.
function(closing_argument text start out_var)
  string(LENGTH "${text}" length)
  set(depth 1)
  set(i ${start})
  while(i LESS length)
    string(SUBSTRING "${text}" ${i} 1 c)
    if(c STREQUAL "(")
      math(EXPR depth "${depth} + 1")
    elseif(c STREQUAL ")")
      math(EXPR depth "${depth} - 1")
      if(depth EQUAL 0)
        break()
      endif()
    endif()
    math(EXPR i "${i} + 1")
  endwhile()
  math(EXPR n "${i} - ${start}")
  string(SUBSTRING "${text}" ${start} ${n} argument)
  set(${out_var} "${argument}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE ${ROOT} ${ROOT}/modules/*.cpp ${ROOT}/modules/*.h)
list(FILTER sources EXCLUDE REGEX "/(tests|bench)/")
set(problems)
set(checked 0)
foreach(src IN LISTS sources)
  file(READ ${ROOT}/${src} content)
  foreach(cast IN LISTS casts)
    set(rest "${content}")
    string(LENGTH "${cast}" cast_length)
    while(TRUE)
      string(FIND "${rest}" "${cast}" at)
      if(at EQUAL -1)
        break()
      endif()
      math(EXPR begin "${at} + ${cast_length}")
      string(SUBSTRING "${rest}" ${begin} -1 rest)
      math(EXPR checked "${checked} + 1")
      closing_argument("${rest}" 0 argument)
      # A value the helpers already clamped may be cast on (to time_t, say).
      if(argument MATCHES "^Utils::(serverInt|secondsUntil)\\([^()]*(\\([^()]*\\)[^()]*)*\\)$")
        continue()
      endif()
      if(argument MATCHES "${markers}")
        string(REGEX REPLACE "[ \n]+" " " shown "${argument}")
        list(APPEND problems "${src}: ${cast}${shown})")
      endif()
    endwhile()
  endforeach()
endforeach()

if(problems)
  list(LENGTH problems count)
  string(REPLACE ";" "\n  " text "${problems}")
  message(FATAL_ERROR "${count} unclamped cast(s) of a server time or double (use Utils::serverInt or "
                      "Utils::secondsUntil):\n  ${text}")
endif()
message(STATUS "Server casts hold: ${checked} casts checked")
