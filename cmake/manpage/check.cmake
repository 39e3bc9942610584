# Writes a manual page from the stand-in's help texts and checks what the page must carry.
set(page ${WORK}/vektool.1)
file(REMOVE ${page})
execute_process(COMMAND ${CMAKE_COMMAND} -DTOOL=${SOURCE_DIR}/cmake/manpage/fake-vektool.sh
    -DOUT=${page} -DVERSION=9.8.7 -P ${SOURCE_DIR}/cmake/vektool-man.cmake
  RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the generator failed: ${err}")
endif()
file(READ ${page} text)

# The page cut into its sections, each from its .SH line to the next.
function(section var title)
  string(FIND "${text}" ".SH ${title}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "no section ${title}:\n${text}")
  endif()
  string(SUBSTRING "${text}" ${at} -1 rest)
  string(LENGTH ".SH ${title}\n" skip)
  string(SUBSTRING "${rest}" ${skip} -1 rest)
  string(FIND "${rest}" "\n.SH " end)
  string(SUBSTRING "${rest}" 0 ${end} body)
  set(${var} "${body}" PARENT_SCOPE)
endfunction()

function(expect where body needle)
  string(FIND "${body}" "${needle}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${where} lacks '${needle}':\n${body}")
  endif()
endfunction()

section(head NAME)
expect(NAME "${head}" "vektool \\- jobs of the stand-in")
section(jobs JOBS)
foreach(needle
    ".SS \"vektool grep\"\n.nf\n.B vektool grep [OPTIONS] PATTERN [FILE]\n"  # no path
    ".B \\-i,\\-\\-ignore\\-case\nmatch without regard to case"
    ".B FILE TEXT\ninput file; - for standard input"
    "described under PATTERN LANGUAGE"
    ".SS \"vektool a85 encode\""
    ".SS \"vektool a85 decode\"")
  expect(JOBS "${jobs}" "${needle}")
endforeach()
if(jobs MATCHES "help message|\\[abc\\]")
  message(FATAL_ERROR "JOBS repeats the help option or the pattern language:\n${jobs}")
endif()
section(patterns "PATTERN LANGUAGE")
foreach(needle "Patterns: a character matches itself" ".nf\n" "  [abc] [^a-z]   one character"
    "  \\e#41" "\\&.* takes the whole line.")
  expect("PATTERN LANGUAGE" "${patterns}" "${needle}")
endforeach()
section(exits "EXIT STATUS")
expect("EXIT STATUS" "${exits}" "Exit status: 0 success, 1 nothing found, 2 a usage or input error.")
expect("EXIT STATUS" "${exits}" ".B vektool grep\nexit 1 when none does")
