# The end-to-end tests of a Windows build: the scripts of tests/cli and
# tests/tmux run against dorva.exe under wine, with the expected bytes of the
# Linux build, in the wine prefixes of the build directory (tests/wine/lib.bash).
# The prefixes are started once before the tests that need them and ended
# after the last of them: the fixture "wine".

add_test(NAME wine.start COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/prefix start ${CMAKE_BINARY_DIR})
add_test(NAME wine.stop COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/prefix stop ${CMAKE_BINARY_DIR})
set_tests_properties(wine.start PROPERTIES FIXTURES_SETUP wine TIMEOUT 120 LABELS wine)
set_tests_properties(wine.stop PROPERTIES FIXTURES_CLEANUP wine LABELS wine)

# Every piped script, and the terminal scripts that wine's console can show.
# Left out: arguments (its checks are the system calls of the Linux binary),
# ending_signals and stop_and_continue (POSIX signals and job control; the
# Windows break, Ctrl+C, is in break_and_restore), resize_and_signals and
# small_window (wine's console gets no resize events), terminal_kinds (the
# escape sequences of each kind of POSIX terminal).
file(GLOB DORVA_WINE_SCRIPTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/../cli/*.sh)
foreach(name start_up editing_keys break_and_restore summaries last_column non_ascii redirected_output
             argument_echo play_keys marking desktop_start calls drill)
  list(APPEND DORVA_WINE_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/../tmux/${name}.sh)
endforeach()
foreach(script ${DORVA_WINE_SCRIPTS})
  get_filename_component(name ${script} NAME_WE)
  get_filename_component(dir ${script} DIRECTORY)
  get_filename_component(kind ${dir} NAME)
  add_test(NAME ${kind}.${name} COMMAND bash ${script} $<TARGET_FILE:dorva>)
  # Labelled with the kind of the script (cli, tmux) and wine.
  set_tests_properties(${kind}.${name} PROPERTIES FIXTURES_REQUIRED wine TIMEOUT 300 LABELS "${kind};wine")
endforeach()
# dorva check, copy, calls, the course and its drill keep their marks in the
# history of the prefix's one user (APPDATA), which these scripts remove and
# count: one at a time.
set_tests_properties(cli.check cli.copy cli.calls cli.course cli.drill cli.exam_rules cli.language tmux.marking tmux.desktop_start
                     tmux.calls tmux.drill PROPERTIES RESOURCE_LOCK history)

# The practice files of dorva.exe beside those of the Linux build's dorva,
# for the same answers and clock; skipped (77) when that binary is missing.
set(DORVA_LINUX_BINARY ${PROJECT_SOURCE_DIR}/build/release/dorva CACHE FILEPATH
    "The Linux build's dorva, whose files dorva.exe must match")
add_test(NAME wine.same_files
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/same_files.sh $<TARGET_FILE:dorva> ${DORVA_LINUX_BINARY})
set_tests_properties(wine.same_files PROPERTIES FIXTURES_REQUIRED wine TIMEOUT 300 SKIP_RETURN_CODE 77 LABELS wine)

# The ZIP and the installer that cpack makes, the installer run silently.
add_test(NAME wine.package COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/package.sh ${CMAKE_BINARY_DIR})
set_tests_properties(wine.package PROPERTIES FIXTURES_REQUIRED wine TIMEOUT 300 LABELS "install;wine"
                     RESOURCE_LOCK installer)

# The installer's PATH entry, its kinds of install, a second install and its
# languages. It shares the prefix's registry with wine.package: one at a time.
add_test(NAME wine.installer COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/installer.sh ${CMAKE_BINARY_DIR})
set_tests_properties(wine.installer PROPERTIES FIXTURES_REQUIRED wine TIMEOUT 300 LABELS "install;wine"
                     RESOURCE_LOCK installer)

# dorva.exe's icon and version information, read back from the file.
add_test(NAME wine.resources COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/resources.sh ${CMAKE_BINARY_DIR})
set_tests_properties(wine.resources PROPERTIES FIXTURES_REQUIRED wine TIMEOUT 120 LABELS wine)

# dorva.exe play --wav beside the Linux build's, byte for byte.
add_test(NAME wine.same_wav
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/same_wav.sh $<TARGET_FILE:dorva> ${DORVA_LINUX_BINARY})
set_tests_properties(wine.same_wav PROPERTIES FIXTURES_REQUIRED wine TIMEOUT 300 SKIP_RETURN_CODE 77 LABELS wine)

# dorva.exe text beside the Linux build's, byte for byte.
add_test(NAME wine.same_texts
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/same_texts.sh $<TARGET_FILE:dorva> ${DORVA_LINUX_BINARY})
set_tests_properties(wine.same_texts PROPERTIES FIXTURES_REQUIRED wine TIMEOUT 300 SKIP_RETURN_CODE 77 LABELS wine)

# The commands' FILE, COPY, OUT and --sheet named outside the ANSI code page.
add_test(NAME wine.command_names COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/command_names.sh $<TARGET_FILE:dorva>)
# It removes and reads the prefix's history too, as cli.check and cli.copy do.
set_tests_properties(wine.command_names PROPERTIES FIXTURES_REQUIRED wine TIMEOUT 300 LABELS wine
                     RESOURCE_LOCK history)
