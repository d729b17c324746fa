#include "generation/group_text.h"

#include "generation/exam_slots.h"
#include "generation/practice_constants.h"
#include "generation/random_mode.h"
#include "services/random_source.h"

namespace dorva {
namespace {

constexpr std::uint32_t HUNDREDTHS_PER_DAY = 8640000;

// The layout of practice_file: the header line, each group followed by a
// space, a line break after every fifth slot and one at the end, all of them
// CR LF.
struct GroupLayout {
  TextOut& out;
  int column = 0;  // slots on the current line
};

void put_line_end(TextOut& out) { put(out, "\r\n"); }

GroupLayout start_layout(TextOut& out) {
  put(out, HEADER_LINE);
  put_line_end(out);
  return GroupLayout{out};
}

void end_slot(GroupLayout& layout) {
  put_char(layout.out, ' ');
  if (++layout.column == GROUPS_PER_LINE) {
    put_line_end(layout.out);
    layout.column = 0;
  }
}

// A reseed where the mode reseeds from the clock, the seed's reading in place
// of the clock's.
struct SeededDraw {
  RandomState random;
  TimeOfDay time;
};

SeededDraw start_draw(std::uint32_t seed) { return SeededDraw{RandomState{}, seed_time(seed)}; }

void reseed(SeededDraw& draw) { reseed_from_time(draw.random, draw.time); }

// The spans and firsts of the modes are small whole numbers, whose draws
// always fit 16 bits.
std::int16_t draw(SeededDraw& draw, float span, float first) { return draw_int(draw.random, span, first).value; }

void put_drawn_group(GroupLayout& layout, SeededDraw& seeded, float span, float first) {
  for (int i = 0; i < GROUP_LENGTH; ++i) put_char(layout.out, static_cast<char>(draw(seeded, span, first)));
}

}  // namespace

TimeOfDay seed_time(std::uint32_t seed) {
  int hundredths = static_cast<int>(seed % HUNDREDTHS_PER_DAY);
  return TimeOfDay{hundredths / 360000, hundredths / 6000 % 60, hundredths / 100 % 60, hundredths % 100};
}

void write_exam_groups(TextOut& out, std::int16_t digit_groups, std::uint32_t seed) {
  SeededDraw seeded = start_draw(seed);
  ExamSlots slots = start_exam_slots(digit_groups);
  GroupLayout layout = start_layout(out);
  for (int p = TOTAL_GROUPS - 1; p >= 0; --p) {
    reseed(seeded);
    std::int16_t r = draw(seeded, static_cast<float>(slots.spacing), 0.0f);
    SlotGroup group = exam_slot(slots, r, p);
    if (group == SlotGroup::DIGITS) put_drawn_group(layout, seeded, 10.0f, 48.0f);
    if (group == SlotGroup::LETTERS) put_drawn_group(layout, seeded, 26.0f, 65.0f);
    end_slot(layout);
  }
  put_line_end(out);
}

void write_learning_groups(TextOut& out, Text signs, std::uint32_t seed) {
  Answer set;
  set.assign(signs.empty() ? DEFAULT_CHARSET : signs);
  for (int i = 0; i < set.length; ++i) {
    char& byte = set.bytes[i];
    if (byte >= 'a' && byte <= 'z') byte = static_cast<char>(byte - 32);
  }
  float span = static_cast<float>(set.length + 1);
  SeededDraw seeded = start_draw(seed);
  GroupLayout layout = start_layout(out);
  for (int slot = 0; slot < TOTAL_GROUPS; ++slot) {
    for (int i = 0; i < GROUP_LENGTH; ++i) {
      reseed(seeded);
      std::int16_t position = draw(seeded, span, 0.0f);
      // Position 0 counts as 1, so the set's first byte has twice the weight.
      if (position == 0) position = 1;
      put_char(out, set.bytes[position - 1]);
    }
    end_slot(layout);
  }
  put_line_end(out);
}

void write_random_groups(TextOut& out, std::uint32_t seed) {
  SeededDraw seeded = start_draw(seed);
  GroupLayout layout = start_layout(out);
  reseed(seeded);
  for (int slot = 0; slot < TOTAL_GROUPS; ++slot) {
    std::int16_t length = draw(seeded, 8.0f, 2.0f);
    for (int i = 0; i < length; ++i) {
      std::int16_t code = draw(seeded, 58.0f, 33.0f);
      while (is_excluded(code)) code = draw(seeded, 58.0f, 33.0f);
      put_char(out, static_cast<char>(code));
    }
    end_slot(layout);
  }
  put_line_end(out);
}

}  // namespace dorva
