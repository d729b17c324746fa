# Writes a text file for Windows readers, with CR LF line ends: README.md as
# it stands, or the man page set as plain UTF-8 text by groff.
# usage: cmake -DIN=FILE -DOUT=FILE [-DGROFF=PROGRAM] -P windows_text.cmake
if(GROFF)
  # -P-cbou: no escape sequences and no overstriking; -rHY=0: no hyphens
  # that would have to be joined up again.
  execute_process(COMMAND ${GROFF} -man -Tutf8 -rHY=0 -P-cbou ${IN}
                  OUTPUT_VARIABLE text ERROR_VARIABLE errors RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR errors)
    message(FATAL_ERROR "groff could not set ${IN}: ${errors}")
  endif()
else()
  file(READ ${IN} text)
endif()
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUT} "${text}")
