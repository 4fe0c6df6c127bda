# Fails when an object of the given static libraries references a
# floating-point helper or a floating-point maths function. On ARM soft float
# every float operation is a call to an __aeabi_f*/__aeabi_d* (or libgcc
# __*sf*/__*df*) helper, so undefined references to them reveal floating point.
# On the host build the same scan finds calls into libm.
#   cmake -DNM=<nm> "-DFILES=<lib>;<lib>" -P CheckNoFloat.cmake
separate_arguments(FILES)
set(aeabi "__aeabi_(f|d|[ui]2[fd]|l2[fd]|ul2[fd]|cf|cd)[a-z0-9]*")
set(libgcc "__(add|sub|mul|div|neg|cmp|eq|ne|lt|le|gt|ge|unord|fix|fixuns|float|floatun|extend|trunc)[a-z]*[sdtx]f[0-9]*")
set(libm "(sqrt|cbrt|hypot|sin|cos|tan|asin|acos|atan|atan2|sinh|cosh|tanh|exp|exp2|expm1|log|log2|log10|log1p|pow|floor|ceil|round|lround|llround|trunc|fmod|fabs|modf|frexp|ldexp|rint|lrint|nearbyint|fmin|fmax)[fl]?")
set(pattern "[ \t]U[ \t]+(${aeabi}|${libgcc}|${libm})(@.*)?$")
set(bad "")
foreach(f IN LISTS FILES)
  execute_process(COMMAND ${NM} -u -A ${f} OUTPUT_VARIABLE out RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "nm failed on ${f}: ${err}")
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
list(LENGTH FILES n)
message(STATUS "no floating point in ${n} game libraries")
