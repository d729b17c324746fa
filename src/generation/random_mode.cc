/*
 * Asks for a file name and writes 48 groups of varied length to the practice file, drawing each
 * excluded sign again until an accepted one comes.
 */
#include "generation/random_mode.h"

#include <cstdint>

#include "generation/file_name_question.h"
#include "generation/practice_constants.h"
#include "generation/practice_file.h"
#include "services/checked_arithmetic.h"
#include "services/console.h"

namespace dorva {
namespace {

// Signs between ! and Z that are drawn again: " % & ' * + ; < >
constexpr std::int16_t EXCLUDED_CODES[] = {34, 37, 38, 39, 42, 43, 59, 60, 62};

}  // namespace

// write_random_groups calls this too, so a change to the list alters both texts alike.
bool is_excluded(std::int16_t code) {
  for (std::int16_t excluded : EXCLUDED_CODES) {
    if (code == excluded) return true;
  }
  return false;
}

PracticeSummary run_random_mode(Run& run) {
  Answer file_name = ask_file_name(run);
  PracticeFile file;
  open_practice_file(run, file, file_name.text());
  // One reseed serves the whole file, where the exam reseeds at every slot.
  reseed_from_clock(run);
  for (int slot = TOTAL_GROUPS - 1; slot >= 0; --slot) {
    std::int16_t length = draw_int(run, 8.0f, 2.0f);
    // Lengths run from 2 to 9, so the longest group just fits.
    FixedText<9> group;
    for (int i = 0; i < length; ++i) {
      std::int16_t code = draw_int(run, 58.0f, 33.0f);
      while (is_excluded(code)) code = draw_int(run, 58.0f, 33.0f);
      group.append(static_cast<char>(code));
    }
    write_group(run, group.text());
    end_slot(run, file);
  }
  close_practice_file(run);
  return PracticeSummary{SummaryKind::RANDOM, file_name, 0, Answer{}};
}

}  // namespace dorva
