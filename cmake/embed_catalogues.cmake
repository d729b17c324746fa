# cmake -DOUTPUT=catalogues.cc -DITALIAN=it.mo -DENGLISH=en.mo -P embed_catalogues.cmake
# Writes the two compiled catalogues as the byte tables of platform/text/catalogue.h.
include(${CMAKE_CURRENT_LIST_DIR}/byte_table.cmake)
byte_table(${ITALIAN} italian)
byte_table(${ENGLISH} english)
file(WRITE ${OUTPUT}.new "\
// Made at build time by cmake/embed_catalogues.cmake from po/it.po and
// po/en.po, compiled by msgfmt.
#include \"platform/text/catalogue.h\"

namespace dorva {
namespace {

constexpr unsigned char ITALIAN_BYTES[] = {
    ${italian}};
constexpr unsigned char ENGLISH_BYTES[] = {
    ${english}};

}  // namespace

const Catalogue ITALIAN_CATALOGUE{ITALIAN_BYTES, sizeof ITALIAN_BYTES};
const Catalogue ENGLISH_CATALOGUE{ENGLISH_BYTES, sizeof ENGLISH_BYTES};

}  // namespace dorva
")
file(RENAME ${OUTPUT}.new ${OUTPUT})
