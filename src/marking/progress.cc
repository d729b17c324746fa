#include "marking/progress.h"

#include <algorithm>

#include "marking/copy_sheet.h"
#include "platform/language.h"

namespace dorva {
namespace {

constexpr int BAR_COLUMNS = 40;

void add_sign(Progress& out, const SignEntry& entry) {
  for (int i = 0; i < out.sign_count; ++i) {
    if (out.signs[i].sign == entry.sign) {
      out.signs[i].sent += entry.sent;
      out.signs[i].errors += entry.errors;
      return;
    }
  }
  if (out.sign_count == MAX_PROGRESS_SIGNS) return;
  out.signs[out.sign_count++] = SignTotals{entry.sign, entry.sent, entry.errors};
}

void add_mark(Progress& out, const HistoryMark& mark) {
  if (out.marks == 0) out.first_when = mark.when;
  ++out.marks;
  if (out.recent_count == RECENT_MARKS) {
    std::copy(out.recent + 1, out.recent + RECENT_MARKS, out.recent);
    --out.recent_count;
  }
  out.recent[out.recent_count++] = mark;
  std::string_view signs = mark.signs;
  SignEntry entry;
  while (next_sign_entry(signs, entry)) add_sign(out, entry);
}

// Weakest first: the higher error rate, then the more often sent.
bool weaker(const SignTotals& a, const SignTotals& b) {
  bool a_ranked = a.sent >= MIN_SENT_TO_JUDGE;
  bool b_ranked = b.sent >= MIN_SENT_TO_JUDGE;
  if (a_ranked != b_ranked) return a_ranked;
  long long left = a.errors * b.sent;
  long long right = b.errors * a.sent;
  if (left != right) return left > right;
  if (a.sent != b.sent) return a.sent > b.sent;
  return a.sign < b.sign;
}

// A bar of `part` of `whole` over BAR_COLUMNS columns, in eighths with blocks.
void put_bar(TextOut& out, long long part, long long whole, bool blocks) {
  if (whole <= 0) return;
  long long eighths = std::min<long long>(part * BAR_COLUMNS * 8 / whole, BAR_COLUMNS * 8LL);
  if (!blocks) {
    put_repeated(out, "#", static_cast<int>((eighths + 4) / 8));
    return;
  }
  put_repeated(out, "█", static_cast<int>(eighths / 8));
  static constexpr const char* PARTS[] = {"", "▏", "▎", "▍", "▌", "▋", "▊", "▉"};
  put(out, PARTS[eighths % 8]);
}

// A rate as a fraction in thousandths, so bars compare across marks.
long long per_mille(long long part, long long whole) { return whole > 0 ? part * 1000 / whole : 0; }

void put_padded(TextOut& out, std::string_view text, int width) {
  put(out, text);
  int columns = 0;
  for (char c : text) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  put_repeated(out, " ", width - columns);
}

void put_recent(const Progress& progress, bool blocks, TextOut& out) {
  // Not a printf format. xgettext:no-c-format
  put(out, tr_sheet("Errors of the last marks (in % of the characters sent):\n"));
  long long top = 50;  // 5 %: the scale never shows less
  for (int i = 0; i < progress.recent_count; ++i) {
    top = std::max(top, per_mille(progress.recent[i].errors, progress.recent[i].characters));
  }
  for (int i = 0; i < progress.recent_count; ++i) {
    const HistoryMark& mark = progress.recent[i];
    // "12-25 18:30 "
    put(out, mark.when.substr(5, 5));
    put_char(out, ' ');
    put(out, mark.when.substr(11, 5));
    put_char(out, ' ');
    char name_bytes[64];
    TextOut name{name_bytes, sizeof name_bytes};
    put_shown_name(name, mark.file, 10);
    put_padded(out, name.text(), 11);
    char rate_bytes[16];
    TextOut rate{rate_bytes, sizeof rate_bytes};
    put_percent(rate, mark.errors, mark.characters);
    put_repeated(out, " ", 5 - static_cast<int>(rate.length));
    put(out, rate.text());
    put(out, " % ");
    put_bar(out, per_mille(mark.errors, mark.characters), top, blocks);
    put_char(out, '\n');
  }
}

void put_characters(const Progress& progress, bool blocks, TextOut& out) {
  if (progress.ranked == 0) {
    // TRANSLATORS: "No character sent 10 times yet: too early to judge."
    put(out, tr_sheet("No character sent "));
    put_number(out, MIN_SENT_TO_JUDGE);
    put(out, tr_sheet(" times yet: too early to judge.\n"));
    return;
  }
  put(out, tr_sheet("The characters from weakest to strongest (errors in %, times sent):\n"));
  long long top = 50;
  for (int i = 0; i < progress.ranked; ++i) {
    top = std::max(top, per_mille(progress.signs[i].errors, progress.signs[i].sent));
  }
  int shown = std::min(progress.ranked, RECENT_MARKS);
  for (int i = 0; i < shown; ++i) {
    const SignTotals& sign = progress.signs[i];
    put(out, "  ");
    put_sign(out, sign.sign);
    char rate_bytes[16];
    TextOut rate{rate_bytes, sizeof rate_bytes};
    put_percent(rate, static_cast<int>(std::min<long long>(sign.errors, 1 << 30)),
                static_cast<int>(std::min<long long>(sign.sent, 1 << 30)));
    put_repeated(out, " ", 7 - static_cast<int>(rate.length));
    put(out, rate.text());
    put(out, " % ");
    char count_bytes[24];
    TextOut count{count_bytes, sizeof count_bytes};
    put_number(count, sign.sent);
    put_repeated(out, " ", 7 - static_cast<int>(count.length));
    put(out, count.text());
    put_char(out, ' ');
    put_bar(out, per_mille(sign.errors, sign.sent), top, blocks);
    put_char(out, '\n');
  }
  if (progress.ranked > shown) {
    // TRANSLATORS: "  … and 12 more, stronger".
    put(out, tr_sheet("  … and "));
    put_number(out, progress.ranked - shown);
    put(out, tr_sheet(" more, stronger\n"));
  }
}

}  // namespace

void read_progress(std::string_view history, bool cut, Progress& out) {
  out.marks = out.damaged = out.recent_count = out.sign_count = out.ranked = 0;
  out.first_when = {};
  int number = 0;
  std::size_t start = 0;
  bool first = true;
  while (start < history.size()) {
    std::size_t end = history.find('\n', start);
    if (end == std::string_view::npos) end = history.size();
    std::string_view line = history.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    start = end + 1;
    ++number;
    bool piece = first && cut;
    first = false;
    if (piece || line.empty()) continue;
    HistoryMark mark;
    if (read_history_line(line, mark)) {
      add_mark(out, mark);
    } else {
      if (out.damaged < NOTED_DAMAGED_LINES) out.damaged_line[out.damaged] = number;
      ++out.damaged;
    }
  }
  std::sort(out.signs, out.signs + out.sign_count, weaker);
  while (out.ranked < out.sign_count && out.signs[out.ranked].sent >= MIN_SENT_TO_JUDGE) ++out.ranked;
}

void put_learning_set(const Progress& progress, TextOut& out) {
  for (int i = 0, taken = 0; i < progress.ranked && taken < LEARNING_SET_SIZE; ++i) {
    if (progress.signs[i].errors == 0) break;
    put_sign(out, progress.signs[i].sign);
    ++taken;
  }
}

void write_progress_picture(const Progress& progress, bool blocks, TextOut& out) {
  // TRANSLATORS: "Progress: 12 marks since 2026-12-25".
  put(out, tr_sheet("Progress: "));
  put_number(out, progress.marks);
  put(out, progress.marks == 1 ? tr_sheet(" mark") : tr_sheet(" marks"));
  put(out, tr_sheet(" since "));
  put(out, progress.first_when.substr(0, 10));
  put(out, "\n\n");
  put_recent(progress, blocks, out);
  put_char(out, '\n');
  put_characters(progress, blocks, out);
  put_char(out, '\n');
  char set_bytes[32];
  TextOut set{set_bytes, sizeof set_bytes};
  put_learning_set(progress, set);
  if (set.length == 0) {
    put(out, tr_sheet("No character to go over for now.\n"));
    return;
  }
  put(out, tr_sheet("To go over (at the learning mode's question of characters): "));
  put(out, set.text());
  put_char(out, '\n');
}

void write_progress_json(const Progress& progress, TextOut& out) {
  put(out, "{\"marks\":");
  put_number(out, progress.marks);
  put(out, ",\"damaged_lines\":");
  put_number(out, progress.damaged);
  put(out, ",\"recent\":[");
  for (int i = 0; i < progress.recent_count; ++i) {
    const HistoryMark& mark = progress.recent[i];
    if (i > 0) put_char(out, ',');
    put(out, "{\"when\":\"");
    put(out, mark.when);
    put(out, "\",\"file\":\"");
    for (char c : mark.file) {
      if (c == '"' || c == '\\') put_char(out, '\\');
      put_char(out, c);
    }
    put(out, "\",\"wpm\":");
    if (mark.wpm > 0) {
      put_number(out, mark.wpm);
    } else {
      put(out, "null");
    }
    put(out, ",\"characters\":");
    put_number(out, mark.characters);
    put(out, ",\"errors\":");
    put_number(out, mark.errors);
    put_char(out, '}');
  }
  put(out, "],\"characters\":[");
  for (int i = 0; i < progress.sign_count; ++i) {
    const SignTotals& sign = progress.signs[i];
    if (i > 0) put_char(out, ',');
    put(out, "{\"character\":\"");
    if (sign.sign == U'"' || sign.sign == U'\\') put_char(out, '\\');
    put_sign(out, sign.sign);
    put(out, "\",\"sent\":");
    put_number(out, sign.sent);
    put(out, ",\"errors\":");
    put_number(out, sign.errors);
    put(out, i < progress.ranked ? ",\"ranked\":true}" : ",\"ranked\":false}");
  }
  put(out, "],\"learning_set\":\"");
  char set_bytes[32];
  TextOut set{set_bytes, sizeof set_bytes};
  put_learning_set(progress, set);
  for (char c : set.text()) {
    if (c == '"' || c == '\\') put_char(out, '\\');
    put_char(out, c);
  }
  put(out, "\"}\n");
}

}  // namespace dorva
