#include "generation/exam_text.h"

#include <string_view>

#include "generation/group_text.h"
#include "generation/text_maker.h"
#include "services/random_source.h"

namespace dorva {
namespace {

// The word PARIS and its space take 50 dot units, six characters: a plain
// text of `minutes` at `wpm` holds about six characters a word. A group of
// five figures with its space takes about 89 units (a figure 14 on average
// and the space after it 3), so a minute holds 0.56 groups a word.
int plain_characters(int minutes, int wpm) { return minutes * wpm * 6; }
int figure_groups(int minutes, int wpm) { return minutes * wpm * 56 / 100 > 0 ? minutes * wpm * 56 / 100 : 1; }

constexpr int LINE_CHARACTERS = 60;  // a line of text ends at the first space after this many

// The source of the draws: the modes' generator, started from the seed.
struct TextDraw {
  RandomState random;
};

TextDraw start_draw(std::uint32_t seed) {
  TextDraw draw;
  reseed_from_time(draw.random, seed_time(seed));
  return draw;
}

int draw_below(TextDraw& draw, int count) {
  int drawn = draw_int(draw.random, static_cast<float>(count), 0.0f).value;
  return drawn < count ? drawn : count - 1;
}

// The text written so far on its line, for the breaks.
struct TextLines {
  TextOut& out;
  int column = 0;
  int characters = 0;  // the whole text's, spaces included
};

void put_word(TextLines& lines, std::string_view word) {
  if (lines.column > 0) {
    if (lines.column >= LINE_CHARACTERS) {
      put(lines.out, "\r\n");
      lines.column = 0;
    } else {
      put_char(lines.out, ' ');
      ++lines.column;
    }
    ++lines.characters;
  }
  put(lines.out, word);
  lines.column += static_cast<int>(word.size());
  lines.characters += static_cast<int>(word.size());
}

void put_words(TextLines& lines, std::string_view text) {
  while (!text.empty()) {
    std::size_t end = text.find(' ');
    std::string_view word = text.substr(0, end);
    if (!word.empty()) put_word(lines, word);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
}

void end_text(TextLines& lines) {
  if (lines.column > 0) put(lines.out, "\r\n");
  lines.column = 0;
}

constexpr std::string_view SENTENCES[] = {
    "THE OLD LIGHTHOUSE STANDS ON A ROCK AT THE MOUTH OF THE BAY.",
    "MOST OF THE VILLAGE WAS AWAKE BEFORE THE FIRST BOAT CAME IN.",
    "A COLD WIND BLEW ACROSS THE HILLS ALL THROUGH THE NIGHT.",
    "SHE KEPT A SMALL GARDEN OF HERBS BEHIND THE KITCHEN DOOR.",
    "THE TRAIN TO THE COAST LEAVES EVERY HOUR FROM PLATFORM TWO.",
    "WE WALKED ALONG THE RIVER UNTIL THE PATH TURNED INTO MUD.",
    "HIS FATHER BUILT THE RADIO FROM PARTS FOUND IN A MARKET.",
    "RAIN IS EXPECTED LATER TODAY WITH SUNNY SPELLS TOMORROW.",
    "THE LIBRARY OPENS AT NINE AND CLOSES EARLY ON SATURDAYS.",
    "A FLOCK OF GEESE FLEW LOW OVER THE FIELDS TOWARDS THE LAKE.",
    "THE BRIDGE WAS CLOSED FOR REPAIRS FOR MOST OF THE SUMMER.",
    "THEY PACKED THE TENT, THE STOVE AND ENOUGH FOOD FOR A WEEK.",
    "THE CAPTAIN WROTE THE POSITION IN THE LOG EVERY FOUR HOURS.",
    "OUR NEIGHBOUR GROWS THE LARGEST PUMPKINS IN THE DISTRICT.",
    "THE MUSEUM HOLDS A FINE COLLECTION OF OLD CLOCKS AND MAPS.",
    "SNOW HAD FALLEN ON THE PASS AND THE ROAD WAS SLOW AND SAFE.",
    "A GOOD OPERATOR LISTENS FOR A WHILE BEFORE CALLING.",
    "THE SHOP ON THE CORNER SELLS BREAD, MILK AND NEWSPAPERS.",
    "THE CHILDREN RAN DOWN TO THE BEACH AS SOON AS SCHOOL ENDED.",
    "AN OWL CALLED FROM THE WOOD AS THE MOON ROSE OVER THE FARM.",
};

}  // namespace

void write_contact_text(TextOut& out, int minutes, int wpm, std::uint32_t seed) {
  SeededRandom random = seeded_random(seed);
  make_test_contact(plain_characters(minutes, wpm), random, out);
}

void write_plain_text(TextOut& out, int minutes, int wpm, std::uint32_t seed) {
  TextDraw draw = start_draw(seed);
  TextLines lines{out};
  int characters = plain_characters(minutes, wpm);
  // No sentence comes twice before every one has come once.
  constexpr int COUNT = static_cast<int>(sizeof SENTENCES / sizeof SENTENCES[0]);
  bool used[COUNT] = {};
  int left = COUNT;
  while (lines.characters < characters) {
    if (left == 0) {
      for (bool& one : used) one = false;
      left = COUNT;
    }
    int at = draw_below(draw, left);
    int index = 0;
    for (;; ++index) {
      if (used[index]) continue;
      if (at-- == 0) break;
    }
    used[index] = true;
    --left;
    put_words(lines, SENTENCES[index]);
  }
  end_text(lines);
}

void write_figure_groups(TextOut& out, int minutes, int wpm, std::uint32_t seed) {
  TextDraw draw = start_draw(seed);
  int groups = figure_groups(minutes, wpm);
  for (int group = 0; group < groups; ++group) {
    for (int i = 0; i < 5; ++i) put_char(out, static_cast<char>('0' + draw_below(draw, 10)));
    put(out, group % 5 == 4 || group == groups - 1 ? "\r\n" : " ");
  }
}

}  // namespace dorva
