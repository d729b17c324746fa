#include "marking/progress_json.h"

#include "marking/json_text.h"

namespace dorva {

void write_progress_json(const Progress& progress, TextOut& out) {
  put(out, "{\"marks\":");
  put_number(out, progress.marks);
  put(out, ",\"damaged_lines\":");
  put_number(out, progress.damaged);
  put(out, ",\"recent\":[");
  for (int i = 0; i < progress.recent_count; ++i) {
    const HistoryMark& mark = recent_mark(progress, i);
    if (i > 0) put_char(out, ',');
    put(out, "{\"when\":\"");
    put(out, mark.when);
    put(out, "\",\"file\":\"");
    put_json_text(out, mark.file);
    put(out, "\",\"wpm\":");
    if (mark.wpm > 0) {
      put_number(out, mark.wpm);
    } else {
      put(out, "null");
    }
    put(out, ",\"character_wpm\":");
    if (mark.character_wpm > 0) {
      put_number(out, mark.character_wpm);
    } else {
      put(out, "null");
    }
    put(out, ",\"characters\":");
    put_number(out, mark.characters);
    put(out, ",\"errors\":");
    put_number(out, mark.errors);
    put(out, ",\"max_errors\":");
    put_number(out, mark_allowance(mark));
    put(out, mark_passed(mark) ? ",\"passed\":true}" : ",\"passed\":false}");
  }
  put(out, "],\"characters\":[");
  for (int i = 0; i < progress.sign_count; ++i) {
    const SignTotals& sign = progress.signs[i];
    if (i > 0) put_char(out, ',');
    put(out, "{\"character\":\"");
    put_json_sign(out, sign.sign);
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
  put_json_text(out, set.text());
  put(out, "\"}\n");
}

}  // namespace dorva
