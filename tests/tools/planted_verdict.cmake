# How the tests of the build's own checks over small planted trees judge one run of a check: a
# run meant to pass ends well, one meant to fail does not, and its output holds what it must say
# (said; "" for nothing in particular). FOLD: the output's white space folded first, for a check
# whose messages CMake wraps. A fault is said with the whole output and counted in failures, in
# the caller's scope (which hands it on to the script's).
#
# judge_planted(<name> pass|fail <said> <status> <output> <fault if refused> <fault if let through>
#               [FOLD])
function(judge_planted name expect said status output refused let_through)
  set(searched "${output}")
  if(ARGN STREQUAL "FOLD")
    string(REGEX REPLACE "[ \n]+" " " searched "${output}")
  endif()
  set(fault)
  if(expect STREQUAL "pass" AND NOT status EQUAL 0)
    set(fault "${refused}")
  elseif(expect STREQUAL "fail" AND status EQUAL 0)
    set(fault "${let_through}")
  elseif(NOT said STREQUAL "")
    string(FIND "${searched}" "${said}" at)
    if(at EQUAL -1)
      set(fault "did not say \"${said}\"")
    endif()
  endif()
  if(fault)
    message("FAILED ${name}: ${fault}\n${output}")
    math(EXPR count "${failures} + 1")
    set(failures ${count} PARENT_SCOPE)
  else()
    message("ok     ${name}")
  endif()
endfunction()
