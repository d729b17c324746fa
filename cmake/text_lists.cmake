# The word lists and abbreviations of data/texts, compiled into dorva as
# byte tables (cmake/embed_texts.cmake): 'dorva text' reads no file at run
# time, on Linux and on Windows alike.
set(DORVA_TEXT_LISTS ${PROJECT_SOURCE_DIR}/data/texts/words-it.txt ${PROJECT_SOURCE_DIR}/data/texts/words-en.txt
                     ${PROJECT_SOURCE_DIR}/data/texts/abbreviations.txt)
set(DORVA_TEXT_LISTS_SOURCE ${CMAKE_BINARY_DIR}/text_lists.cc)
add_custom_command(OUTPUT ${DORVA_TEXT_LISTS_SOURCE}
                   COMMAND ${CMAKE_COMMAND} -DOUTPUT=${DORVA_TEXT_LISTS_SOURCE} -DDATA=${PROJECT_SOURCE_DIR}/data/texts
                           -P ${PROJECT_SOURCE_DIR}/cmake/embed_texts.cmake
                   DEPENDS ${DORVA_TEXT_LISTS} ${PROJECT_SOURCE_DIR}/cmake/embed_texts.cmake
                           ${PROJECT_SOURCE_DIR}/cmake/byte_table.cmake
                   COMMENT "Compiling the word lists into dorva")
target_sources(dorva_core PRIVATE ${DORVA_TEXT_LISTS_SOURCE})
