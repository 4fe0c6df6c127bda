# Fails when an object of the given static libraries references a
# floating-point helper or instruction-level float symbol. On ARM soft float
# every float operation is a call to an __aeabi_f*/__aeabi_d* (or libgcc
# __*sf*/__*df*) helper, so undefined references to them reveal floating point.
# On the host build the same scan finds calls into libm or float conversions.
separate_arguments(FILES)
set(pattern "(__aeabi_(f|d|[ui]2[fd]|[fd]2|l2[fd]|ul2[fd]|cf|cd)[a-z0-9]*|__(add|sub|mul|div|neg|cmp|eq|ne|lt|le|gt|ge|unord|fix|fixuns|float|floatun|extend|trunc)[a-z]*[sdx]f[0-9]*)$")
set(bad "")
foreach(f IN LISTS FILES)
  execute_process(COMMAND ${NM} -u -A ${f} OUTPUT_VARIABLE out RESULT_VARIABLE rc ERROR_QUIET)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "nm failed on ${f}")
  endif()
  string(REPLACE "\n" ";" lines "${out}")
  foreach(line IN LISTS lines)
    if(line MATCHES "${pattern}")
      list(APPEND bad "${line}")
    endif()
  endforeach()
endforeach()
if(bad)
  list(JOIN bad "\n  " text)
  message(FATAL_ERROR "floating point in game code:\n  ${text}")
endif()
