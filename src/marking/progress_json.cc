/*
 * Writes the JSON straight into the caller's TextOut from left to right, with no tree built first,
 * so the order of the calls is the order of the members. Commas, braces and quotes are part of the
 * literals around each value, and a change to one literal has to keep its neighbours matching. The
 * helpers each write one value or one array element, and write_progress_json strings them
 * together. If the buffer is too small the text is cut short, and `out.full` tells the caller so.
 */
#include "marking/progress_json.h"

#include "marking/json_text.h"

namespace dorva {
namespace {

// `key` is the JSON up to the value: the comma, the name, the colon.
void put_member(TextOut& out, std::string_view key, long long value) {
  // The key goes out unescaped, so it has to be valid JSON already.
  put(out, key);
  put_number(out, value);
}

// A speed of 0 is one the history does not know.
void put_speed(TextOut& out, std::string_view key, int wpm) {
  put(out, key);
  if (wpm > 0) {
    put_number(out, wpm);
  } else {
    put(out, "null");
  }
}

void put_recent_mark(TextOut& out, const HistoryMark& mark) {
  put(out, "{\"when\":");
  put_json_string(out, mark.when);
  put(out, ",\"file\":");
  put_json_string(out, mark.file);
  put_speed(out, ",\"wpm\":", mark.wpm);
  put_speed(out, ",\"character_wpm\":", mark.character_wpm);
  put_member(out, ",\"characters\":", mark.characters);
  put_member(out, ",\"errors\":", mark.errors);
  put_member(out, ",\"max_errors\":", mark_allowance(mark));
  put(out, mark_passed(mark) ? ",\"passed\":true" : ",\"passed\":false");
  put(out, ",\"rule\":");
  // Each branch closes the mark's object itself.
  if (mark.rule.empty()) {
    put(out, "null}");
  } else {
    put_json_string(out, mark.rule);
    put_char(out, '}');
  }
}

void put_sign_totals(TextOut& out, const SignTotals& sign, bool ranked) {
  put(out, "{\"character\":\"");
  put_json_sign(out, sign.sign);
  put_char(out, '"');
  put_member(out, ",\"sent\":", sign.sent);
  put_member(out, ",\"errors\":", sign.errors);
  put(out, ranked ? ",\"ranked\":true}" : ",\"ranked\":false}");
}

}  // namespace

void write_progress_json(const Progress& progress, TextOut& out) {
  put_member(out, "{\"marks\":", progress.marks);
  put_member(out, ",\"damaged_lines\":", progress.damaged);
  put(out, ",\"recent\":[");
  for (int i = 0; i < progress.recent_count; ++i) {
    if (i > 0) put_char(out, ',');
    put_recent_mark(out, recent_mark(progress, i));
  }
  put(out, "],\"characters\":[");
  for (int i = 0; i < progress.sign_count; ++i) {
    if (i > 0) put_char(out, ',');
    // The ranked characters come first in `signs`: with `ranked` 3 and `sign_count` 5, indexes 0
    // to 2 are written as true, 3 and 4 as false.
    put_sign_totals(out, progress.signs[i], i < progress.ranked);
  }
  put(out, "]");
  if (progress.any_band) {
    // The names are the history's own, not translated.
    static constexpr const char* NAMES[] = {"clean",      "snr_20_up",   "snr_10_to_19",
                                            "snr_0_to_9", "snr_below_0", "no_noise"};
    put(out, ",\"by_band\":[");
    // Empty bands are skipped, so the index cannot decide the comma: if band 0 had no marks, `i >
    // 0` would put one right after the bracket.
    bool first = true;
    for (int i = 0; i < BAND_CLASSES; ++i) {
      const BandTotals& band = progress.bands[i];
      if (band.marks == 0) continue;
      if (!first) put_char(out, ',');
      first = false;
      put(out, "{\"band\":\"");
      // NAMES has to keep the order of BandClass, which indexes `bands`.
      put(out, NAMES[i]);
      put_char(out, '"');
      put_member(out, ",\"marks\":", band.marks);
      put_member(out, ",\"characters\":", band.characters);
      put_member(out, ",\"errors\":", band.errors);
      put_char(out, '}');
    }
    put(out, "]");
  }
  // Unlike by_band, this array is written even when it stays empty.
  put(out, ",\"tests\":[");
  bool first_test = true;
  for (int i = 0; i < RULE_COUNT; ++i) {
    if (progress.tests_taken[i] == 0) continue;
    if (!first_test) put_char(out, ',');
    first_test = false;
    put(out, "{\"rule\":");
    put_json_string(out, EXAM_RULES[i].name);
    put_member(out, ",\"taken\":", progress.tests_taken[i]);
    put_member(out, ",\"passed\":", progress.tests_passed[i]);
    put_char(out, '}');
  }
  put(out, "],\"learning_set\":");
  // Five code points at UTF-8's longest, 4 bytes, take 20 of these 32.
  char set_bytes[32];
  TextOut set{set_bytes, sizeof set_bytes};
  put_learning_set(progress, set);
  put_json_string(out, set.text());
  if (progress.drills > 0) {
    // This key also opens the nested object, which the brace after best_score closes.
    put_member(out, ",\"call_drills\":{\"count\":", progress.drills);
    put_member(out, ",\"last_score\":", progress.last_drill_score);
    put_member(out, ",\"best_score\":", progress.best_drill_score);
    put_char(out, '}');
  }
  put(out, "}\n");
}

}  // namespace dorva
