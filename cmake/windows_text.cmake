# Writes a text file for Windows readers, with CR LF line ends: README.md as
# it stands, or the man page set as plain UTF-8 text by groff.
# usage: cmake -DIN=FILE -DOUT=FILE [-DGROFF=PROGRAM] [-DVERSION=V] -P windows_text.cmake
# A text file has @DORVA_VERSION@ replaced by VERSION. The man page is set
# with the number register `windows` at 1, which leaves out what only POSIX
# systems have (TERM, signals, job control) and puts in what Windows has.
if(GROFF)
  # -P-cbou: no escape sequences and no overstriking; -rHY=0: no hyphens
  # that would have to be joined up again.
  execute_process(COMMAND ${GROFF} -man -Tutf8 -rHY=0 -rwindows=1 -P-cbou ${IN}
                  OUTPUT_VARIABLE text ERROR_VARIABLE errors RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR errors)
    message(FATAL_ERROR "groff could not set ${IN}: ${errors}")
  endif()
else()
  file(READ ${IN} text)
  if(VERSION)
    string(REPLACE "@DORVA_VERSION@" "${VERSION}" text "${text}")
  endif()
endif()
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUT} "${text}")
