# cmake -DOUTPUT=text_lists.cc -DDATA=data/texts -P embed_texts.cmake
# Writes the word lists and the abbreviations of data/texts as the byte
# tables of generation/text_lists.h, so that dorva needs no file at run time.
include(${CMAKE_CURRENT_LIST_DIR}/byte_table.cmake)
byte_table(${DATA}/words-it.txt italian)
byte_table(${DATA}/words-en.txt english)
byte_table(${DATA}/abbreviations.txt abbreviations)
file(WRITE ${OUTPUT}.new "\
// Made at build time by cmake/embed_texts.cmake from data/texts.
#include \"generation/text_lists.h\"

namespace dorva {
namespace {

constexpr unsigned char ITALIAN_BYTES[] = {
    ${italian}};
constexpr unsigned char ENGLISH_BYTES[] = {
    ${english}};
constexpr unsigned char ABBREVIATION_BYTES[] = {
    ${abbreviations}};

}  // namespace

const ListBytes ITALIAN_WORDS{ITALIAN_BYTES, sizeof ITALIAN_BYTES};
const ListBytes ENGLISH_WORDS{ENGLISH_BYTES, sizeof ENGLISH_BYTES};
const ListBytes ABBREVIATIONS{ABBREVIATION_BYTES, sizeof ABBREVIATION_BYTES};

}  // namespace dorva
")
file(RENAME ${OUTPUT}.new ${OUTPUT})
