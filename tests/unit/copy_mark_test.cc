#include "marking/copy_mark.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "marking/aligner.h"
#include "marking/copy_reader.h"
#include "marking/practice_text.h"

namespace dorva {
namespace {

Signs sent;
Signs copied;
AlignWork work;
Alignment alignment;
CopyMark mark;

const MarkCounts& mark_of(const std::string& file, const std::string& copy, int max_errors = -1) {
  auto bytes = [](const std::string& s) { return reinterpret_cast<const std::uint8_t*>(s.data()); };
  EXPECT_EQ(read_sent_signs(bytes(file), file.size(), TextEncoding::utf8, sent), ReadTrouble::none);
  EXPECT_EQ(read_signs(bytes(copy), copy.size(), TextEncoding::utf8, copied), ReadTrouble::none);
  align_copy(sent, copied, work, alignment);
  mark_copy(sent, copied, alignment, max_errors, mark);
  return mark.counts;
}

struct Expected {
  int wrong, missed, extra;
};

void expect_counts(const std::string& file, const std::string& copy, Expected expected) {
  const MarkCounts& counts = mark_of(file, copy);
  EXPECT_EQ(counts.wrong, expected.wrong) << "copy: " << copy;
  EXPECT_EQ(counts.missed, expected.missed) << "copy: " << copy;
  EXPECT_EQ(counts.extra, expected.extra) << "copy: " << copy;
  EXPECT_EQ(counts.errors, expected.wrong + expected.missed + expected.extra) << "copy: " << copy;
}

TEST(CopyMark, ErrorsAreTheFewestThatTurnTheCopyIntoTheFile) {
  const std::string file = "ABCDE FGHIJ KLMNO";
  struct Case {
    const char* copy;
    Expected expected;
  } cases[] = {
      {"ABCDE KLMNO", {0, 5, 0}},           // a missed group does not shift the rest
      {"ABCDE FGHIJ XX KLMNO", {0, 0, 2}},  // an extra group
      {"ABCXE FGHJ KLMNO", {1, 1, 0}},
      {"ABCDEFGHIJ KLMNO", {0, 0, 0}},   // two groups run together
      {"ABCDE FGHI JKLMNO", {0, 0, 0}},  // a space in the wrong place
      {"ABCDE FGHIJ KLMNO", {0, 0, 0}},
      {"abcde\r\nfghij\nklmno\n", {0, 0, 0}},  // case, CR LF and LF
      {"A B C D E F G H I J K L M N O", {0, 0, 0}},
      {"ABCDE FGHIJ KLMNOP", {0, 0, 1}},  // an extra character at the end
      {"ABCDE FGHIJJ KLMNO", {0, 0, 1}},
      {"ABCDE FG*IJ KLMNO", {0, 1, 0}},  // a character marked as not received
      {"ABCDE ***** KLMNO", {0, 5, 0}},
      {"ABCDE FGHIJ KLMNO ABCDE", {0, 0, 5}},  // longer than the file
      {"", {0, 15, 0}},                        // an empty copy
      {"VVVVV ABCDE FGHIJ KLMNO", {0, 0, 0}},  // the header copied too
      {"12345 67890 11111", {15, 0, 0}},       // a copy of another file
  };
  for (const Case& c : cases) expect_counts(file, c.copy, c.expected);
}

// No mode writes the sign of a character not received, and it has no code:
// a text given to check that holds it is sent and marked without it, while
// in the copy it keeps its meaning.
TEST(CopyMark, ATextHoldingTheNotReceivedSign) {
  const std::string file = "AB*DE FGHIJ";
  EXPECT_EQ(mark_of(file, file).characters, 9);
  expect_counts(file, "ABDE FGHIJ", {0, 0, 0});
  expect_counts(file, "ABDE FG*IJ", {0, 1, 0});
  expect_counts(file, file, {0, 0, 1});
}

// The sound leaves '#' out, so the marking does too: a copy of what was
// heard is right, the sign is never counted as sent, and a '#' written in
// the copy is an extra character.
TEST(CopyMark, ASignLeftOutOfTheSoundIsNeverSent) {
  const std::string file = " VVVVV \r\n#AB12 C#D E#### # 5.,#? \r\n";
  EXPECT_EQ(mark_of(file, "AB12 CD E 5.,?").characters, 11);
  expect_counts(file, "AB12 CD E 5.,?", {0, 0, 0});
  expect_counts(file, file, {0, 0, 8});
  expect_counts(file, "AB12 C#D E 5.,?", {0, 0, 1});
  for (int i = 0; i < mark.character_count; ++i) EXPECT_NE(mark.characters[i].sign, U'#');
}

TEST(CopyMark, APracticeFileCopiedWithKnownErrors) {
  const std::string file =
      " VVVVV \r\n"
      "QWERT YUIOP ASDFG HJKLZ XCVBN \r\n"
      "12345 67890 MNBVC XZLKJ HGFDS \r\n";
  expect_counts(file, file, {0, 0, 0});
  expect_counts(file, "QWERT YUIOP ASDFG HJKLZ XCVBN 12345 67890 MNBVC XZLKJ HGFDS", {0, 0, 0});
  // One wrong in the first group, one missed in the sixth, an extra group
  // after the eighth, the last group split over two lines.
  expect_counts(file, "QWERS YUIOP ASDFG HJKLZ XCVBN 1245 67890 MNBVC EEE XZLKJ HG\nFDS", {1, 1, 3});
  // The last group missed, and a group written twice.
  expect_counts(file, "QWERT YUIOP YUIOP ASDFG HJKLZ XCVBN 12345 67890 MNBVC XZLKJ", {0, 5, 5});
}

TEST(CopyMark, TheAllowanceIsFivePercentRoundedDown) {
  std::string file;
  for (int g = 0; g < 48; ++g) file += "ABCDE ";
  std::string copy = file;
  for (int e = 0; e < 12; ++e) copy[static_cast<std::size_t>(e) * 6] = 'X';
  const MarkCounts& twelve = mark_of(file, copy);
  EXPECT_EQ(twelve.characters, 240);
  EXPECT_EQ(twelve.max_errors, 12);
  EXPECT_EQ(twelve.errors, 12);
  EXPECT_TRUE(twelve.passed);
  copy[std::size_t{13} * 6] = 'X';
  EXPECT_FALSE(mark_of(file, copy).passed);
  EXPECT_TRUE(mark_of(file, copy, 13).passed);
  EXPECT_EQ(default_max_errors(19), 0);
  EXPECT_EQ(default_max_errors(20), 1);
}

// The copied text shown with each sent group and each extra group.
std::string places() {
  std::string out;
  for (int owner = -mark.extra_group_count; owner < sent.groups; ++owner) {
    if (owner < 0) {
      out += 'x';
      out += std::to_string(mark.extra_groups[-owner - 1].after);
      out += ':';
    }
    for (int k = 0; k < alignment.count; ++k) {
      if (mark.owner[k] != owner) continue;
      out += alignment.copied[k] < 0 ? '-' : static_cast<char>(copied.sign[alignment.copied[k]]);
    }
    out += ' ';
  }
  return out;
}

TEST(CopyMark, ExtraCharactersStayWithTheirCopiedGroup) {
  mark_of("ABCDE FGHIJ KLMNO", "ABCDE FGHIJ XX KLMNO");
  EXPECT_EQ(places(), "x2:XX ABCDE FGHIJ KLMNO ");
  mark_of("ABCDE FGHIJ", "XABCDE FGHIJ");
  EXPECT_EQ(places(), "XABCDE FGHIJ ");
  mark_of("ABCDE FGHIJ", "ABCDE XFGHIJ");
  EXPECT_EQ(places(), "ABCDE XFGHIJ ");
  mark_of("ABCDE FGHIJ", "QQ ABCDE FGHIJ");
  EXPECT_EQ(places(), "x0:QQ ABCDE FGHIJ ");
  mark_of("ABCDE FGHIJ KLMNO", "ABCDE KLMNO");
  EXPECT_EQ(places(), "ABCDE ----- KLMNO ");
}

// Of the pairings with the fewest errors, the one that keeps each copied
// group whole: a group written twice, in full or in part, is an extra group
// of its own rather than extra characters spread over the next sent group.
TEST(CopyMark, ACopiedGroupIsKeptWholeWhereThatCostsNoMore) {
  struct Case {
    const char* file;
    const char* copy;
    const char* places;
    int errors;
  } cases[] = {
      {"RKKDH KSWTC LMNOP", "RKKDH RKKDH KSWTC LMNOP", "x1:RKKDH RKKDH KSWTC LMNOP ", 5},
      {"RKKDH KSWTC LMNOP", "RKKDH RKK KSWTC LMNOP", "x1:RKK RKKDH KSWTC LMNOP ", 3},
      {"ABCDE FGHIJ", "ABCDE ABCXE FGHIJ", "x1:ABCXE ABCDE FGHIJ ", 5},
      {"ABCDE FGHIJ", "ABCDE FGHIJ FGHIJ", "x2:FGHIJ ABCDE FGHIJ ", 5},
      {"KSWTC", "SWTC KSWTC", "x0:SWTC KSWTC ", 4},
      // An extra character inside a group stays there, at the group's end
      // when it could be either of two.
      {"ABCDE FGHIJ", "ABCDE FGHIJJ", "ABCDE FGHIJJ ", 1},
      {"ABCDE FGHIJ", "ABCDEE FGHIJ", "ABCDEE FGHIJ ", 1},
  };
  for (const Case& c : cases) {
    mark_of(c.file, c.copy);
    EXPECT_EQ(places(), c.places) << "copy: " << c.copy;
    EXPECT_EQ(mark.counts.errors, c.errors) << "copy: " << c.copy;
  }
  // Of two like characters the later is the extra one: a group that ends
  // in its extra part breaks once, not twice.
  mark_of("ABCDE FGHIJ", "ABCDEE FGHIJ");
  ASSERT_EQ(alignment.count, 11);
  EXPECT_EQ(alignment.step[4], Step::match);
  EXPECT_EQ(alignment.step[5], Step::extra);
}

TEST(CopyMark, TiesAreBrokenTheSameWayEveryTime) {
  // A sent character doubled across two groups and copied once: the first
  // is read, the second missed.
  mark_of("AA B", "AB");
  ASSERT_EQ(alignment.count, 3);
  EXPECT_EQ(alignment.step[0], Step::match);
  EXPECT_EQ(alignment.step[1], Step::missed);
  // Within one group the misses keep together, at its start.
  mark_of("AAB", "AB");
  EXPECT_EQ(alignment.step[0], Step::missed);
  EXPECT_EQ(alignment.step[1], Step::match);
  // A group missed whole stays whole: its last character is not read into
  // the copy of the group after it, which starts with the same character.
  mark_of("ABCDE EXYZW", "EXYZW");
  for (int k = 0; k < 5; ++k) EXPECT_EQ(alignment.step[k], Step::missed) << k;
  for (int k = 5; k < 10; ++k) EXPECT_EQ(alignment.step[k], Step::match) << k;
  // Wrong before missed or extra when they cost the same.
  mark_of("AB", "XB");
  EXPECT_EQ(mark.counts.wrong, 1);
}

TEST(CopyMark, EachCharacterCountsWhatItWasTakenFor) {
  mark_of("HHHHE SSSSE", "SSSHE SSSS");
  ASSERT_EQ(mark.character_count, 3);
  EXPECT_EQ(mark.characters[0].sign, U'H');
  EXPECT_EQ(mark.characters[0].sent, 4);
  EXPECT_EQ(mark.characters[0].wrong, 3);
  EXPECT_EQ(mark.characters[2].sign, U'S');
  EXPECT_EQ(mark.characters[1].missed, 1);  // the second E
  ASSERT_EQ(mark.confusion_count, 1);
  EXPECT_EQ(mark.confusions[0].taken_for, U'S');
  EXPECT_EQ(mark.confusions[0].count, 3);
}

// The plain edit distance, by the textbook table.
int edit_distance(const std::u32string& a, const std::u32string& b) {
  std::vector<std::vector<int>> d(a.size() + 1, std::vector<int>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = static_cast<int>(i);
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = static_cast<int>(j);
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
    }
  }
  return d[a.size()][b.size()];
}

std::u32string signs_of(const Signs& signs) { return std::u32string(signs.sign, signs.sign + signs.count); }

// The places of the alignment where a copied group passes between
// characters read as sent ones and extra characters.
int breaks_of(const Alignment& a) {
  int breaks = 0;
  int before = -1;  // the copied sign before, and whether it was extra
  bool before_extra = false;
  for (int k = 0; k < a.count; ++k) {
    int c = a.copied[k];
    if (c < 0) continue;
    bool extra = a.step[k] == Step::extra;
    if (before >= 0 && copied.group[c] == copied.group[before] && extra != before_extra) ++breaks;
    before = c;
    before_extra = extra;
  }
  return breaks;
}

// The fewest breaks of the alignments with the fewest errors, by trying
// every step from every place.
struct Least {
  int errors, breaks;
  bool operator<(const Least& o) const { return errors != o.errors ? errors < o.errors : breaks < o.breaks; }
};

Least least_from(int i, int j, bool before_extra, std::vector<std::vector<std::vector<Least>>>& seen) {
  Least& known = seen[i][j][before_extra];
  if (known.errors >= 0) return known;
  bool joined = j > 0 && j < copied.count && copied.group[j] == copied.group[j - 1];
  Least best{1 << 20, 0};
  if (i < sent.count && j < copied.count) {
    Least rest = least_from(i + 1, j + 1, false, seen);
    best = std::min(best, Least{rest.errors + (sent.sign[i] == copied.sign[j] ? 0 : 1),
                                rest.breaks + (joined && before_extra ? 1 : 0)});
  }
  if (i < sent.count) {
    Least rest = least_from(i + 1, j, before_extra, seen);
    best = std::min(best, Least{rest.errors + 1, rest.breaks});
  }
  if (j < copied.count) {
    Least rest = least_from(i, j + 1, true, seen);
    best = std::min(best, Least{rest.errors + 1, rest.breaks + (joined && !before_extra ? 1 : 0)});
  }
  if (i == sent.count && j == copied.count) best = Least{0, 0};
  return known = best;
}

int least_breaks() {
  std::vector<std::vector<std::vector<Least>>> seen(
      static_cast<std::size_t>(sent.count + 1),
      std::vector<std::vector<Least>>(static_cast<std::size_t>(copied.count + 1), std::vector<Least>(2, Least{-1, 0})));
  return least_from(0, 0, false, seen).breaks;
}

// And of the pairings with that many errors, one that breaks the fewest
// copied groups.
TEST(CopyMark, RandomCopiesHaveTheirEditDistanceAsErrors) {
  std::mt19937 random(16);
  const std::string alphabet = "ABCDE ";
  for (int round = 0; round < 300; ++round) {
    std::string file;
    int length = static_cast<int>(random() % 40);
    for (int i = 0; i < length; ++i) file += alphabet[random() % alphabet.size()];
    std::string copy = file;
    int edits = static_cast<int>(random() % 8);
    for (int e = 0; e < edits; ++e) {
      std::size_t at = copy.empty() ? 0 : random() % copy.size();
      switch (random() % 3) {
        case 0:
          if (!copy.empty()) copy[at] = alphabet[random() % 5];
          break;
        case 1:
          if (!copy.empty()) copy.erase(at, 1);
          break;
        default: copy.insert(at, 1, alphabet[random() % alphabet.size()]);
      }
    }
    const MarkCounts& counts = mark_of("Q" + file, "Q" + copy);
    ASSERT_EQ(counts.errors, edit_distance(signs_of(sent), signs_of(copied))) << "file: " << file << " copy: " << copy;
    ASSERT_LE(counts.wrong + counts.missed, counts.characters);
    ASSERT_EQ(breaks_of(alignment), least_breaks()) << "file: " << file << " copy: " << copy;
  }
}

}  // namespace
}  // namespace dorva
