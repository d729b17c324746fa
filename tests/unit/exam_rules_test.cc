/*
 * Marks a copy against a sent text under the rules of several Morse exams and checks the verdict,
 * the counts behind it and how the sheet and the JSON report them. One MarkingWork is shared by
 * all: mark_by reads both texts into it, marks them and returns a reference to the rule's mark
 * inside it, and sheet_text and json_text then write out whatever was marked last. So each mark_by
 * call overwrites the result before it, and checks on a result have to come before the next call.
 */
#include "marking/exam_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "marking/copy_sheet.h"
#include "marking/mark_json.h"
#include "marking/marking_work.h"
#include "marking/practice_text.h"

namespace dorva {
namespace {

MarkingWork work;

// The bytes are viewed in place, not copied, which is enough because both strings outlive the
// reading. An unknown rule name fails the test, but the marking still runs, with a null rule.
const RuleMark& mark_by(const char* rule_name, const std::string& file, const std::string& copy) {
  auto bytes = [](const std::string& s) { return reinterpret_cast<const std::uint8_t*>(s.data()); };
  EXPECT_EQ(read_sent_signs(bytes(file), file.size(), TextEncoding::utf8, work.sent), ReadTrouble::none);
  EXPECT_EQ(read_signs(bytes(copy), copy.size(), TextEncoding::utf8, work.copied), ReadTrouble::none);
  const ExamRule* rule = find_exam_rule(rule_name);
  EXPECT_NE(rule, nullptr) << rule_name;
  mark_signs(work, -1, rule);
  return work.rule_mark;
}

TEST(ExamRulesTable, NamesInAnyCaseAndTheTestsFigures) {
  // The two pointers are equal, so both spellings find the same table entry. Part of a name, such
  // as fcc, finds none.
  EXPECT_EQ(find_exam_rule("FCC13"), find_exam_rule("fcc13"));
  EXPECT_EQ(find_exam_rule("fcc"), nullptr);
  EXPECT_EQ(find_exam_rule(""), nullptr);
  const ExamRule& it = *find_exam_rule("it");
  EXPECT_EQ(it.characters, 240);
  EXPECT_EQ(it.max_errors, 12);
  // Each run is one minute's worth at five characters a word: for fcc20, 20 words make 100
  // characters.
  EXPECT_EQ(find_exam_rule("fcc1")->solid_run, 25);
  EXPECT_EQ(find_exam_rule("fcc13")->solid_run, 65);
  EXPECT_EQ(find_exam_rule("fcc20")->solid_run, 100);
  EXPECT_EQ(find_exam_rule("fcc20")->wpm, 20);
  const ExamRule& rsgb = *find_exam_rule("rsgb");
  EXPECT_EQ(rsgb.wpm, 12);
  EXPECT_EQ(rsgb.least_wpm, 5);
  EXPECT_EQ(rsgb.most_wpm, 30);
  // A rule's index is its place in EXAM_RULES.
  for (int i = 0; i < RULE_COUNT; ++i) EXPECT_EQ(rule_index(EXAM_RULES[i]), i);
}

struct Case {
  const char* rule;
  const char* copy;
  int errors;  // as the rule counts them
  bool passed;
};

// Each sent group's errors count at most two, a group missed whole
// included; an extra group counts two; twelve pass.
TEST(ExamRulesItalian, EachGroupCountsAtMostTwo) {
  const std::string file = "ABCDE FGHIJ KLMNO PQRST UVWXY ZABCD 12345 67890";
  // In the last case seven groups have three errors each, counted as two, and the eighth is missed
  // whole: 7 * 2 + 2 = 16, over the 12 allowed.
  const Case cases[] = {
      {"it", "ABCDE FGHIJ KLMNO PQRST UVWXY ZABCD 12345 67890", 0, true},
      {"it", "AXXXE FGHIJ KLMNO PQRST UVWXY ZABCD 12345 67890", 2, true},  // three errors count two
      {"it", "AXCDE FGHIJ KLMNO PQRST UVWXY ZABCD 12345 67890", 1, true},
      {"it", "ABCDE FGHIJ KLMNO PQRST UVWXY ZABCD 12345 QQ 67890", 2, true},  // an extra group
      {"it", "ABCDE FGHIJ", 12, true},                                        // six missed whole
      {"it", "ABCDE", 14, false},                                             // seven missed whole
      {"it", "AXXXE FXXXJ KXXXO PXXXT UXXXY ZXXXD 1XXX5", 16, false},         // and the last missed whole
  };
  for (const Case& c : cases) {
    const RuleMark& rule = mark_by(c.rule, file, c.copy);
    EXPECT_EQ(rule.errors, c.errors) << c.copy;
    EXPECT_EQ(rule.passed, c.passed) << c.copy;
  }
  const RuleMark& rule = mark_by("it", file, "AXXXE FGHIJ KLMNO PQRST UVWXY ZABCD 12345 6");
  // Groups are numbered from 0 here, and capped_errors keeps the errors before the cap: 3 in the
  // first group and 4 missed in the last. The rule counts 2 + 2 = 4 of these 7.
  ASSERT_EQ(rule.capped_count, 2);
  EXPECT_EQ(rule.capped_owner[0], 0);
  EXPECT_EQ(rule.capped_errors[0], 3);
  EXPECT_EQ(rule.capped_owner[1], 7);
  EXPECT_EQ(rule.capped_errors[1], 4);
  // The plain mark stays as it was: all the errors, by the plain allowance.
  EXPECT_EQ(work.mark.counts.errors, 7);
  // A group missed whole, the next starting as it ends, counts two, not
  // two for four characters and one for the fifth.
  EXPECT_EQ(mark_by("it", "ABCDE EXYZW", "EXYZW").errors, 2);
}

// A run of 24 right, an error, then 24 characters right of which a figure
// counts two: 25 in a row pass. The figure wrong leaves 24 at most.
TEST(ExamRulesSolidCopy, TheLongestRunWithFiguresCountingTwo) {
  // The second half holds 23 letters and the figure 1, so its 24 characters weigh 25.
  const std::string file = "ABCDEF GHIJKL MNOPQR STUVWX Y ABCDEF GHIJKL MNOPQR STUVW1";
  const RuleMark& passed = mark_by("fcc1", file, "ABCDEF GHIJKL MNOPQR STUVWX Z ABCDEF GHIJKL MNOPQR STUVW1");
  EXPECT_TRUE(passed.passed);
  EXPECT_EQ(passed.longest.count, 25);
  // The run starts after the wrong Y, in the sixth group, and ends in the ninth; counted from 0
  // these are 5 and 8.
  EXPECT_EQ(work.sent.group[passed.longest.first], 5);
  EXPECT_EQ(work.sent.group[passed.longest.last], 8);
  // This refers to the same mark as passed above, so from here on both names show the new result.
  const RuleMark& failed = mark_by("fcc1", file, "ABCDEF GHIJKL MNOPQR STUVWX Z ABCDEF GHIJKL MNOPQR STUVW2");
  EXPECT_FALSE(failed.passed);
  // With the last figure wrong the second run is only 23, and the first, of 24 letters from the
  // start, is the longest.
  EXPECT_EQ(failed.longest.count, 24);
  EXPECT_EQ(failed.longest.first, 0);
  // A missed character and an extra one break a run as a wrong one does.
  EXPECT_EQ(mark_by("fcc1", file, "ABCDEF GHIJKL MNOPQR STUVWX Y ABCDE GHIJKL MNOPQR STUVW1").longest.count, 30);
  // The doubled X ends the first run at 24; Y and the second half then make 1 + 25 = 26.
  EXPECT_EQ(mark_by("fcc1", file, "ABCDEF GHIJKL MNOPQR STUVWXX Y ABCDEF GHIJKL MNOPQR STUVW1").longest.count, 26);
  // Even a copy without errors fails here, because the whole text weighs 24 + 1 + 25 = 50 and
  // fcc13 needs 65.
  EXPECT_FALSE(mark_by("fcc13", file, file).passed);
  EXPECT_EQ(work.rule_mark.longest.count, 50);
  const RuleMark& none = mark_by("fcc1", "ABC", "XYZ");
  EXPECT_EQ(none.longest.count, 0);
  // With no character right there is no run to point at, and first is -1, so it must not be used
  // as an index.
  EXPECT_EQ(none.longest.first, -1);
  const ExamRule& fcc = *find_exam_rule("fcc20");
  // Letters weigh one, accented ones included; figures and punctuation weigh two.
  EXPECT_EQ(solid_weight(fcc, U'Q'), 1);
  EXPECT_EQ(solid_weight(fcc, U'\u00C9'), 1);
  EXPECT_EQ(solid_weight(fcc, U'7'), 2);
  EXPECT_EQ(solid_weight(fcc, U'?'), 2);
  EXPECT_EQ(solid_weight(fcc, U'/'), 2);
}

TEST(ExamRulesErrors, NewZealandAllowsFourAndBritainFourAndThreeByPart) {
  const std::string plain = "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG";
  const std::string figures = "THE QUICK BROWN FOX 12345 67890";
  // The rsgb limits hold for each part and not for the sum: 4 errors in the text and 3 in the
  // figures pass with 7, while 5 in the text alone fail. Extra groups of figures count against the
  // figures, so 11 22 adds 4 there.
  const Case cases[] = {
      {"nzart", "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG", 0, true},
      {"nzart", "THX QUICK BXOWN FOX JUMPS OXER THE LAZY DOX", 4, true},
      {"nzart", "THX QUICK BXOWN FOX JUMPS OXER THE LAXY DOX", 5, false},
      {"rsgb", "THE QUICK BROWN FOX 12345 67890", 0, true},
      {"rsgb", "TXE QXICK BXOWN FXX 12399 97890", 7, true},   // four and three
      {"rsgb", "TXE QXICK BXOWN XXX 12345 67890", 5, false},  // five in the text
      {"rsgb", "THE QUICK BROWN FOX 12399 99890", 4, false},  // four in the figures
      {"rsgb", "THE QUICK BROWN FOX 12345 67890 11 22", 4, false},
  };
  for (const Case& c : cases) {
    // The rule's name also picks the sent text, because only the rsgb cases need groups of
    // figures.
    const RuleMark& rule = mark_by(c.rule, std::string(c.rule) == "nzart" ? plain : figures, c.copy);
    EXPECT_EQ(rule.errors, c.errors) << c.rule << " " << c.copy;
    EXPECT_EQ(rule.passed, c.passed) << c.rule << " " << c.copy;
  }
  const RuleMark& parts = mark_by("rsgb", figures, "TXE QXICK BXOWN FXX 12399 97890");
  EXPECT_EQ(parts.text_errors, 4);
  EXPECT_EQ(parts.figure_errors, 3);
  // Counted from 0, so four words come before the first group of figures.
  EXPECT_EQ(parts.first_figure_group, 4);
}

// Without the rule a null pointer is passed, and the sheet falls back on the plain allowance for
// the same mark. The buffer is static, but the string returned is a copy, so an earlier sheet
// survives the next call.
std::string sheet_text(bool with_rule) {
  static char bytes[1 << 16];
  TextOut out{bytes, sizeof bytes};
  SheetInput input{
      work.sent, work.copied, work.alignment, work.mark, "Correzione", false, with_rule ? &work.rule_mark : nullptr};
  write_sheet(input, out);
  return std::string(out.text());
}

std::string json_text() {
  static char bytes[1 << 16];
  TextOut out{bytes, sizeof bytes};
  write_mark_json(work.sent, work.copied, work.alignment, work.mark, {TextEncoding::utf8, TextEncoding::utf8}, out, -1,
                  &work.rule_mark);
  return std::string(out.text());
}

// The sheet names the rule and gives its verdict in place of the plain
// allowance's; the JSON keeps its plain counts and adds the rule's.
TEST(ExamRulesOutput, TheSheetAndTheJsonNameTheRule) {
  // AXXXE has three errors, counted as two, and the extra group QQ adds two, so the rule counts 4
  // where the plain mark counts 3 + 2 = 5.
  mark_by("it", "ABCDE FGHIJ KLMNO", "AXXXE FGHIJ KLMNO QQ");
  std::string sheet = sheet_text(true);
  EXPECT_NE(sheet.find("Regola it, l'esame di ricezione italiano\n"), std::string::npos) << sheet;
  EXPECT_NE(sheet.find("Gruppi con più di due errori, contati due: 1 (3 errori)\n"), std::string::npos) << sheet;
  EXPECT_NE(sheet.find("Gruppi in più, due errori ciascuno: 1\n"), std::string::npos) << sheet;
  EXPECT_NE(sheet.find("Errori come li conta la regola 4, ammessi 12: prova SUPERATA\n"), std::string::npos) << sheet;
  EXPECT_EQ(sheet.find("Errori ammessi"), std::string::npos) << sheet;
  EXPECT_NE(sheet_text(false).find("Errori ammessi 0: prova NON superata"), std::string::npos);
  std::string json = json_text();
  EXPECT_NE(json.find("\"errors\":5,"), std::string::npos) << json;
  // The JSON numbers groups from 1, unlike capped_owner, and gives the errors before the cap.
  EXPECT_NE(json.find(",\"rule\":{\"name\":\"it\",\"errors\":4,\"passed\":true,\"max_errors\":12,"
                      "\"capped_groups\":[{\"group\":1,\"errors\":3}],\"extra_groups\":1}}\n"),
            std::string::npos)
      << json;

  mark_by("fcc1", "ABCDEF GHIJKL MNOPQR STUVWX Y ABCDEF GHIJKL MNOPQR STUVW1",
          "ABCDEF GHIJKL MNOPQR STUVWX Z ABCDEF GHIJKL MNOPQR STUVW1");
  sheet = sheet_text(true);
  // The run is the one tested above as groups 5 to 8; the sheet and the JSON both show it counted
  // from 1, as 6 to 9.
  EXPECT_NE(sheet.find("Copia esatta più lunga: 25 caratteri di fila, dal gruppo 6 al gruppo 9\n"
                       "(cifre, punteggiatura e segni di servizio contano due), ne servono 25: prova SUPERATA\n"),
            std::string::npos)
      << sheet;
  EXPECT_NE(json_text().find("\"rule\":{\"name\":\"fcc1\",\"errors\":1,\"passed\":true,"
                             "\"longest_run\":{\"count\":25,\"needed\":25,\"first_group\":6,\"last_group\":9}}"),
            std::string::npos);

  // One letter wrong in the text and two figures wrong in the last group, so each part is within
  // its own limit.
  mark_by("rsgb", "THE QUICK 12345", "THX QUICK 12399");
  sheet = sheet_text(true);
  EXPECT_NE(sheet.find("Errori nel testo 1, ammessi 4; nei gruppi di cifre 2, ammessi 3: prova SUPERATA\n"),
            std::string::npos)
      << sheet;
  EXPECT_NE(json_text().find("\"text_errors\":1,\"max_text_errors\":4,\"figure_errors\":2,\"max_figure_errors\":3}"),
            std::string::npos);
}

}  // namespace
}  // namespace dorva
