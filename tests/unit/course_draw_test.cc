#include "marking/course_draw.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace dorva {
namespace {

constexpr int GROUPS = 400;  // 2000 characters

struct Drawn {
  std::string text;
  std::map<char, int> count;
  int beside(char a, char b) const {  // a and b next to each other in a group, either way round
    int found = 0;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
      if ((text[i] == a && text[i + 1] == b) || (text[i] == b && text[i + 1] == a)) ++found;
    }
    return found;
  }
};

Drawn draw(const DrawSign* signs, int count, int newest, const DrawPair* pairs, int pair_count,
           std::uint64_t seed = 22) {
  static char bytes[GROUPS * 6];
  TextOut out{bytes, sizeof bytes};
  SeededRandom random = seeded_random(seed);
  draw_lesson(DrawInput{signs, count, newest, pairs, pair_count}, DrawRules{}, random, GROUPS, out);
  Drawn drawn{std::string(out.text()), {}};
  for (char c : drawn.text) {
    if (c != ' ') ++drawn.count[c];
  }
  return drawn;
}

TEST(CourseDraw, GroupsOfFiveFromTheSetTheNewestAThird) {
  const DrawSign signs[] = {{U'K', {}, 0}, {U'M', {}, 0}, {U'U', {}, 0}, {U'R', {}, 0}};
  Drawn drawn = draw(signs, 4, 3, nullptr, 0);
  ASSERT_EQ(drawn.text.size(), static_cast<std::size_t>(GROUPS * 6 - 1));
  for (std::size_t i = 0; i < drawn.text.size(); ++i) EXPECT_EQ(drawn.text[i] == ' ', i % 6 == 5) << i;
  EXPECT_EQ(drawn.count.size(), 4U);
  EXPECT_GE(drawn.count['R'], 600);  // a third of 2000 is 667
  EXPECT_LE(drawn.count['R'], 730);
  for (char c : {'K', 'M', 'U'}) {
    EXPECT_GE(drawn.count[c], 380) << c;  // the rest shared evenly: 444
    EXPECT_LE(drawn.count[c], 510) << c;
  }
  // The same seed draws the same lesson, another seed another.
  EXPECT_EQ(draw(signs, 4, 3, nullptr, 0).text, drawn.text);
  EXPECT_NE(draw(signs, 4, 3, nullptr, 0, 23).text, drawn.text);
}

TEST(CourseDraw, RecentErrorsAndDaysAwayWeigh) {
  // No newest: M, wrong a third of the time, weighs 1 + 8/3; R, five days
  // unheard, 4; K and U 1 each: 11/3 + 6 in all.
  const DrawSign signs[] = {{U'K', {30, 0}, 0}, {U'M', {30, 10}, 0}, {U'U', {30, 0}, 1}, {U'R', {30, 0}, 5}};
  Drawn drawn = draw(signs, 4, -1, nullptr, 0);
  EXPECT_GE(drawn.count['M'], 680);  // 2000 * (11/3) / (29/3) = 759
  EXPECT_LE(drawn.count['M'], 840);
  EXPECT_GE(drawn.count['R'], 750);  // 828
  EXPECT_LE(drawn.count['R'], 910);
  EXPECT_GE(drawn.count['K'], 160);  // 207
  EXPECT_LE(drawn.count['K'], 260);
  EXPECT_GE(drawn.count['U'], 160);  // two days is not yet away
  EXPECT_LE(drawn.count['U'], 260);
}

TEST(CourseDraw, ConfusedCharactersComeSideBySide) {
  const DrawSign signs[] = {{U'H', {}, 0}, {U'S', {}, 0}, {U'5', {}, 0}, {U'E', {}, 0}, {U'T', {}, 0}};
  // H taken for S and 5 taken for H; a pair with a character outside the set is passed over.
  const DrawPair pairs[] = {{U'H', U'S', 3}, {U'5', U'H', 1}, {U'E', U'I', 4}};
  Drawn plain = draw(signs, 5, -1, nullptr, 0);
  Drawn paired = draw(signs, 5, -1, pairs, 3);
  EXPECT_GE(paired.beside('H', 'S'), 2 * plain.beside('H', 'S'));
  EXPECT_GT(paired.beside('H', '5'), plain.beside('H', '5'));
  EXPECT_GT(paired.beside('S', '5'), 0);
  EXPECT_LE(paired.beside('S', '5'), plain.beside('S', '5') + 20);  // never confused with each other
  EXPECT_EQ(paired.count.count('I'), 0U);
}

TEST(CourseDraw, NothingToDrawWritesNothing) {
  char bytes[16];
  TextOut out{bytes, sizeof bytes};
  SeededRandom random = seeded_random(1);
  draw_lesson(DrawInput{nullptr, 0, -1, nullptr, 0}, DrawRules{}, random, 3, out);
  EXPECT_EQ(out.length, 0U);
  // One character, the newest: every draw is it.
  const DrawSign only[] = {{U'K', {}, 0}};
  draw_lesson(DrawInput{only, 1, 0, nullptr, 0}, DrawRules{}, random, 2, out);
  EXPECT_EQ(out.text(), "KKKKK KKKKK");
}

}  // namespace
}  // namespace dorva
