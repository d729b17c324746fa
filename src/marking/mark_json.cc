/*
 * Writes a finished mark as one JSON object straight into the output, with no tree built first.
 * The totals come first, then the groups, the characters, the encodings and, when a rule decided,
 * its verdict. Nothing is counted anew but the errors of each group, which come from the
 * alignment's steps and the owner that the mark gives each step. Commas are placed by hand, so
 * each helper relies on what its neighbours write before and after it.
 */
#include "marking/mark_json.h"

#include "marking/json_text.h"

namespace dorva {
namespace {

// Ends with a comma, so another field must follow in the same object; put_last_field closes one.
// `name` goes out unescaped and has to be plain text.
void put_field(TextOut& out, const char* name, long long value) {
  put_char(out, '"');
  put(out, name);
  put(out, "\":");
  put_number(out, value);
  put_char(out, ',');
}

// The copied signs shown with `owner`, as a JSON string, or null if none.
void put_copied(const Signs& copied, const Alignment& alignment, const CopyMark& mark, int owner, TextOut& out) {
  // The opening quote waits for the first copied sign, so that a group with none becomes null and
  // not an empty string. A step whose `copied` is negative has no copied sign to show.
  bool any = false;
  for (int k = 0; k < alignment.count; ++k) {
    if (mark.owner[k] != owner || alignment.copied[k] < 0) continue;
    if (!any) put_char(out, '"');
    any = true;
    put_json_sign(out, copied.sign[alignment.copied[k]]);
  }
  put(out, any ? "\"" : "null");
}

void put_groups(const Signs& sent, const Signs& copied, const Alignment& alignment, const CopyMark& mark,
                TextOut& out) {
  put(out, "\"groups\":[");
  // Runs on from group to group and is not reset: the sent signs lie in group order, so one pass
  // over them serves all groups.
  int first = 0;
  for (int group = 0; group < sent.groups; ++group) {
    if (group > 0) put_char(out, ',');
    put(out, "{\"sent\":\"");
    for (; first < sent.count && sent.group[first] == group; ++first) {
      put_json_sign(out, sent.sign[first]);
    }
    put(out, "\",\"copied\":");
    put_copied(copied, alignment, mark, group, out);
    int errors = 0;
    for (int k = 0; k < alignment.count; ++k) {
      // Steps of extra groups have negative owners and so count towards no sent group here.
      errors += mark.owner[k] == group && alignment.step[k] != Step::match ? 1 : 0;
    }
    put(out, ",\"errors\":");
    put_number(out, errors);
    put_char(out, '}');
  }
  put(out, "],\"extra_groups\":[");
  for (int extra = 0; extra < mark.extra_group_count; ++extra) {
    if (extra > 0) put_char(out, ',');
    put(out, "{\"after\":");
    put_number(out, mark.extra_groups[extra].after);
    put(out, ",\"copied\":");
    // Extra groups are owned by negative numbers, to keep them apart from the sent groups, which
    // count from 0: extra group 0 is owner -1, extra group 1 is owner -2.
    put_copied(copied, alignment, mark, -(extra + 1), out);
    put_char(out, '}');
  }
  put(out, "],");
}

void put_characters(const CopyMark& mark, TextOut& out) {
  put(out, "\"by_character\":[");
  for (int i = 0; i < mark.character_count; ++i) {
    const CharacterErrors& entry = mark.characters[i];
    if (i > 0) put_char(out, ',');
    put(out, "{\"character\":\"");
    put_json_sign(out, entry.sign);
    put(out, "\",");
    put_field(out, "sent", entry.sent);
    put_field(out, "wrong", entry.wrong);
    put_field(out, "missed", entry.missed);
    put(out, "\"taken_for\":{");
    bool first = true;
    for (int c = 0; c < mark.confusion_count; ++c) {
      const Confusion& confusion = mark.confusions[c];
      // The confusions of all characters share one list, so it is searched whole for each
      // character, and `first` rather than `c` tells when a comma is due.
      if (confusion.sent != entry.sign) continue;
      if (!first) put_char(out, ',');
      first = false;
      put_char(out, '"');
      put_json_sign(out, confusion.taken_for);
      put(out, "\":");
      put_number(out, confusion.count);
    }
    put(out, "}}");
  }
  put(out, "]");
}

// The last field of an object: no comma after it.
void put_last_field(TextOut& out, const char* name, long long value) {
  put_char(out, '"');
  put(out, name);
  put(out, "\":");
  put_number(out, value);
}

// Opens with its own comma, since the encoding object before it ends without one. `rule_mark.rule`
// must not be null; write_mark_json sees to that.
void put_rule(const Signs& sent, const CopyMark& mark, const RuleMark& rule_mark, TextOut& out) {
  const ExamRule& rule = *rule_mark.rule;
  put(out, ",\"rule\":{\"name\":\"");
  put(out, rule.name);
  put(out, "\",");
  put_field(out, "errors", rule_mark.errors);
  put(out, rule_mark.passed ? "\"passed\":true," : "\"passed\":false,");
  // Each case has to end without a comma, because the closing brace comes right after the switch.
  switch (rule.pass) {
    case RulePass::CAPPED_GROUPS:
      put_field(out, "max_errors", rule.max_errors);
      put(out, "\"capped_groups\":[");
      for (int i = 0; i < rule_mark.capped_count; ++i) {
        if (i > 0) put_char(out, ',');
        put(out, "{");
        put_field(out, "group", rule_mark.capped_owner[i] + 1);
        put_last_field(out, "errors", rule_mark.capped_errors[i]);
        put(out, "}");
      }
      put(out, "],");
      put_last_field(out, "extra_groups", mark.extra_group_count);
      break;
    case RulePass::SOLID_COPY: {
      const SolidRun& run = rule_mark.longest;
      put(out, "\"longest_run\":{");
      put_field(out, "count", run.count);
      put_field(out, "needed", rule.solid_run);
      // `run.first` and `run.last` index signs, not groups, so the group is looked up and counted
      // from 1: a sign in group 2 gives 3. A negative index gives 0, which no group has.
      put_field(out, "first_group", run.first >= 0 ? sent.group[run.first] + 1 : 0);
      put_last_field(out, "last_group", run.last >= 0 ? sent.group[run.last] + 1 : 0);
      put(out, "}");
      break;
    }
    case RulePass::PART_ERRORS:
      put_field(out, "text_errors", rule_mark.text_errors);
      put_field(out, "max_text_errors", rule.max_errors);
      put_field(out, "figure_errors", rule_mark.figure_errors);
      put_last_field(out, "max_figure_errors", rule.max_figure_errors);
      break;
    case RulePass::ERRORS: put_last_field(out, "max_errors", rule.max_errors); break;
  }
  put(out, "}");
}

}  // namespace

void write_mark_json(const Signs& sent, const Signs& copied, const Alignment& alignment, const CopyMark& mark,
                     TextReadings readings, TextOut& out, int groups_total, const RuleMark* rule) {
  const MarkCounts& counts = mark.counts;
  put_char(out, '{');
  put_field(out, "characters", counts.characters);
  put_field(out, "errors", counts.errors);
  put_field(out, "wrong", counts.wrong);
  put_field(out, "missed", counts.missed);
  put_field(out, "extra", counts.extra);
  put_field(out, "max_errors", counts.max_errors);
  put(out, counts.passed ? "\"passed\":true," : "\"passed\":false,");
  if (groups_total >= 0) {
    put_field(out, "groups_sent", sent.groups);
    put_field(out, "groups_total", groups_total);
  }
  put_groups(sent, copied, alignment, mark, out);
  put_characters(mark, out);
  put(out, ",\"encoding\":{\"file\":\"");
  put(out, encoding_name(readings.file));
  put(out, "\",\"copy\":\"");
  put(out, encoding_name(readings.copy));
  put(out, "\"}");
  // A RuleMark may be handed over with no rule in it; then the field is left out, as it is for a
  // null pointer.
  if (rule != nullptr && rule->rule != nullptr) put_rule(sent, mark, *rule, out);
  put(out, "}\n");
}

}  // namespace dorva
