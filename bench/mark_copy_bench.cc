// Marking the copy of a default exam file (48 groups, 240 characters) that
// holds a dozen errors of every kind, in process: reading both texts,
// aligning them and making the mark and the sheet. And the most the marker
// takes: a FILE and a COPY of the largest sizes it reads, unlike throughout.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "marking/copy_sheet.h"
#include "marking/marking_work.h"
#include "marking/practice_text.h"

namespace dorva {
namespace {

MarkingWork work;

std::string exam_file() {
  std::string file = " VVVVV \r\n";
  for (int g = 0; g < 48; ++g) {
    for (int c = 0; c < 5; ++c) {
      file += static_cast<char>(g % 2 == 0 ? 'A' + (g * 7 + c * 3) % 26 : '0' + (g + c * 3) % 10);
    }
    file += g % 5 == 4 ? " \r\n" : " ";
  }
  return file;
}

// Twelve errors: wrong characters, missed ones, an extra group, a split group.
std::string copy_with_twelve_errors(const std::string& file) {
  std::string copy = file.substr(9);
  const int wrong[] = {3, 40, 77, 100, 130, 180, 225};
  for (int at : wrong) copy[static_cast<std::size_t>(at)] = copy[static_cast<std::size_t>(at)] == 'E' ? 'T' : 'E';
  std::string out = copy.substr(0, 60) + copy.substr(63, 90);  // three missed
  out += " EE ";                                               // two extra
  out += copy.substr(153, 2) + " " + copy.substr(155, 50);     // a split group
  out += copy.substr(207);                                     // two missed
  return out;
}

void mark_exam_copy(benchmark::State& state) {
  const std::string file = exam_file();
  const std::string copy = copy_with_twelve_errors(file);
  auto bytes = [](const std::string& s) { return reinterpret_cast<const std::uint8_t*>(s.data()); };
  for (auto _ : state) {
    read_sent_signs(bytes(file), file.size(), TextEncoding::utf8, work.sent);
    read_signs(bytes(copy), copy.size(), TextEncoding::utf8, work.copied);
    mark_signs(work, -1);
    TextOut out{work.output, sizeof work.output};
    write_sheet(SheetInput{work.sent, work.copied, work.alignment, work.mark, "", false}, out);
    benchmark::DoNotOptimize(out.length);
  }
  state.counters["errors"] = work.mark.counts.errors;
}
BENCHMARK(mark_exam_copy)->Unit(benchmark::kMicrosecond);

// Groups of five letters, the letters of one text unrelated to the other's.
std::string letters(int count, unsigned seed) {
  std::string text;
  for (int k = 0; k < count; ++k) {
    seed = seed * 1103515245u + 12345u;
    text += static_cast<char>('A' + (seed >> 16) % 26);
    if (k % 5 == 4) text += ' ';
  }
  return text;
}

void mark_largest_copy(benchmark::State& state) {
  const std::string file = letters(MAX_SENT_SIGNS, 1);
  const std::string copy = letters(MAX_COPIED_SIGNS, 2);
  auto bytes = [](const std::string& s) { return reinterpret_cast<const std::uint8_t*>(s.data()); };
  for (auto _ : state) {
    read_sent_signs(bytes(file), file.size(), TextEncoding::utf8, work.sent);
    read_signs(bytes(copy), copy.size(), TextEncoding::utf8, work.copied);
    mark_signs(work, -1);
    benchmark::DoNotOptimize(work.mark.counts.errors);
  }
  state.counters["errors"] = work.mark.counts.errors;
}
BENCHMARK(mark_largest_copy)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dorva
