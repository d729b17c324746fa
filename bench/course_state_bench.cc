// Reading a course's state: ten years of daily lessons (3650 lines, every
// character of the Koch order sent, a few confusions each) from the bytes
// of course.tsv, a piece of 64 KiB at a time as dorva course reads it.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "marking/course_state.h"

namespace dorva {
namespace {

std::string ten_years() {
  static CopyMark mark;
  CourseOrder order{};
  koch_order(order);
  std::string text;
  char line[COURSE_LINE_BYTES];
  char when[24];
  for (int day = 0; day < 3650; ++day) {
    mark = CopyMark{};
    int learned = day < 40 ? 2 + day : order.count;
    mark.character_count = learned < order.count ? learned : order.count;
    for (int i = 0; i < mark.character_count; ++i) {
      mark.characters[i] = CharacterErrors{order.signs[i], 4 + (day + i) % 5, (day * 7 + i) % 3 == 0 ? 1 : 0, 0};
    }
    mark.confusion_count = 3;
    mark.confusions[0] = Confusion{U'H', U'S', 1 + day % 2};
    mark.confusions[1] = Confusion{U'E', U'I', 1};
    mark.confusions[2] = Confusion{order.signs[day % order.count], U'5', 1};
    std::snprintf(when, sizeof when, "%04d-%02d-%02dT18:30:00", 2027 + day / 365, day / 31 % 12 + 1, day % 28 + 1);
    TextOut out{line, sizeof line};
    write_course_line(
        CourseLesson{when, day + 1, learned < order.count ? learned : order.count, 20, 10, 150, 6, GateDecision::STAY},
        mark, order, out);
    text += out.text();
  }
  return text;
}

void read_ten_years(benchmark::State& state) {
  const std::string text = ten_years();
  static CourseState course;
  constexpr std::size_t PIECE = 1 << 16;
  for (auto _ : state) {
    start_course_state(course);
    for (std::size_t at = 0; at < text.size(); at += PIECE) {
      add_course_bytes(course, std::string_view(text).substr(at, PIECE));
    }
    end_course_state(course);
    benchmark::DoNotOptimize(course.lessons);
  }
  if (course.lessons != 3650 || course.damaged != 0) state.SkipWithError("the state did not read whole");
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(read_ten_years)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dorva
