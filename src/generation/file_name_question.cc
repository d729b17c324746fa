#include "generation/file_name_question.h"

#include <cstring>

#include "generation/practice_constants.h"
#include "services/console.h"

namespace dorva {

Answer ask_file_name(Run& run) {
  print_line(run, "");
  Answer name = ask_line(run, " IMPOSTA Nome FILE di Uscita ....");
  if (name.length == 0) {
    std::memcpy(name.bytes, DEFAULT_FILE_NAME.data(), DEFAULT_FILE_NAME.size());
    name.length = static_cast<int>(DEFAULT_FILE_NAME.size());
  }
  return name;
}

}  // namespace dorva
