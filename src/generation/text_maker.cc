/*
 * Turns word lists, callsigns, contact scripts and abbreviations into practice texts drawn from a
 * seeded generator. The readers first index a list's bytes without copying them; the makers then
 * draw entries and pass each word to layout_word, which breaks the lines. The makers share one
 * TextLayout per text for the state of the current line. The order of the draws is part of the
 * result: adding, dropping or moving one changes the text that a seed gives.
 */
#include "generation/text_maker.h"

#include <cstdio>

#include "generation/call_signs.h"
#include "morse/morse_code.h"
#include "platform/text/utf8.h"

namespace dorva {
namespace {

// The width of a contact's lines, as an operator's log would hold them.
constexpr int CONTACT_COLUMNS = 60;

// The carriage return counts as a blank so that lists with CR LF line ends read like those with LF
// alone.
bool is_blank_byte(unsigned char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Every character of the word is sent, none is a blank.
bool is_sent_word(const unsigned char* bytes, std::size_t length) {
  // At most four bytes, the longest UTF-8 sequence, are offered to each read, and fewer near the
  // end so that it stays inside the word. A read of length 0 has to end the loop, since `at` would
  // no longer advance. An empty word would pass; read_word_list skips those beforehand.
  std::size_t at = 0;
  while (at < length) {
    Utf8Read read = utf8_read(bytes + at, length - at > 4 ? 4 : static_cast<int>(length - at));
    if (read.length == 0 || morse_blank(read.code_point)) return false;
    if (morse_code(morse_sent_as(read.code_point)) == nullptr) return false;
    at += static_cast<std::size_t>(read.length);
  }
  return true;
}

// N comes from the table itself, so a table can grow without a count to keep in step, though the
// choices of a given seed then change.
template <std::size_t N>
std::string_view pick(SeededRandom& random, const char* const (&choices)[N]) {
  return choices[text_random_below(random, N)];
}

// The fields of one contact, drawn once, in the language of its words.
struct Contact {
  // The calls, reports, power and temperature are held here as NUL-ended bytes; the views refer to
  // the string literals of the tables below, which last as long as the program.
  CallSign caller;
  CallSign answerer;
  std::string_view caller_name, answerer_name;
  std::string_view caller_qth, answerer_qth;
  std::string_view rig, antenna, weather;
  char report_sent[4], report_received[4];
  char power[8], temperature[8];
};

// Each Italian table has as many entries as its English partner (14 names, 14 places, 6 antennas,
// 6 kinds of weather), so a seed draws the same positions in both languages. Unequal lengths would
// end that.
constexpr const char* ITALIAN_NAMES[] = {"MARCO",  "LUCA",  "PAOLO",  "GIOVANNI", "FRANCO", "ANNA",  "MARIA",
                                         "GIULIA", "PIERO", "SERGIO", "ROBERTO",  "CARLA",  "BRUNO", "ELENA"};
constexpr const char* ENGLISH_NAMES[] = {"JOHN", "BOB", "MIKE", "DAVE",  "TOM",  "BILL", "JIM",
                                         "MARY", "SUE", "PETE", "STEVE", "ALAN", "KATE", "RON"};
constexpr const char* ITALIAN_QTHS[] = {"MILANO", "ROMA",   "TORINO", "NAPOLI",  "BOLOGNA", "FIRENZE",  "GENOVA",
                                        "BARI",   "VERONA", "PADOVA", "TRIESTE", "PALERMO", "CAGLIARI", "PERUGIA"};
constexpr const char* ENGLISH_QTHS[] = {"LONDON", "LEEDS",  "BRISTOL", "DUBLIN", "BOSTON", "DENVER",  "OTTAWA",
                                        "SYDNEY", "DALLAS", "CHICAGO", "YORK",   "OXFORD", "SEATTLE", "PERTH"};
constexpr const char* RIGS[] = {"IC7300", "IC705", "FT991", "FT817", "FTDX10", "TS590", "K3", "KX2", "K4"};
constexpr const char* ITALIAN_ANTENNAS[] = {"DIPOLO", "VERTICALE", "YAGI", "LOOP", "WINDOM", "FILARE"};
constexpr const char* ENGLISH_ANTENNAS[] = {"DIPOLE", "VERTICAL", "YAGI", "LOOP", "WINDOM", "LONG WIRE"};
constexpr const char* ITALIAN_WEATHER[] = {"SERENO", "NUVOLOSO", "PIOGGIA", "NEBBIA", "NEVE", "VENTO"};
constexpr const char* ENGLISH_WEATHER[] = {"SUNNY", "CLOUDY", "RAIN", "FOG", "SNOW", "WINDY"};
constexpr const char* POWERS[] = {"5W", "10W", "50W", "100W", "400W"};

// Readability 5, a strength of 3 to 9, a clean tone.
void report(SeededRandom& random, char (&out)[4]) {
  out[0] = '5';
  // The draw is 0 to 6: 0 gives 539 and 6 gives 599.
  out[1] = static_cast<char>('3' + text_random_below(random, 7));
  out[2] = '9';
  out[3] = '\0';
}

Contact draw_contact(TextLanguage language, SeededRandom& random) {
  bool italian = language == TextLanguage::italian;
  Contact c{};
  write_call(random, DEFAULT_CALL_RULES, c.caller);
  // Both calls come from the same rules and could be equal, so the answerer's is drawn until it
  // differs: a station does not answer itself.
  do {
    write_call(random, DEFAULT_CALL_RULES, c.answerer);
  } while (std::string_view(c.answerer.text) == std::string_view(c.caller.text));
  c.caller_name = italian ? pick(random, ITALIAN_NAMES) : pick(random, ENGLISH_NAMES);
  c.answerer_name = italian ? pick(random, ITALIAN_NAMES) : pick(random, ENGLISH_NAMES);
  c.caller_qth = italian ? pick(random, ITALIAN_QTHS) : pick(random, ENGLISH_QTHS);
  c.answerer_qth = italian ? pick(random, ITALIAN_QTHS) : pick(random, ENGLISH_QTHS);
  c.rig = pick(random, RIGS);
  c.antenna = italian ? pick(random, ITALIAN_ANTENNAS) : pick(random, ENGLISH_ANTENNAS);
  c.weather = italian ? pick(random, ITALIAN_WEATHER) : pick(random, ENGLISH_WEATHER);
  report(random, c.report_sent);
  report(random, c.report_received);
  // `data()` can serve as a C string here because the view covers a whole literal with its closing
  // NUL.
  std::snprintf(c.power, sizeof c.power, "%s", pick(random, POWERS).data());
  std::snprintf(c.temperature, sizeof c.temperature, "%u", static_cast<unsigned>(text_random_below(random, 36)));
  return c;
}

// The words of `phrase`, parted by single spaces; a word "@x" is the field x.
void put_phrase(TextLayout& layout, std::string_view phrase, const Contact& c) {
  // Each turn cuts one word off the front of the phrase; when no space is left, the rest is the
  // last word and the phrase becomes empty. Two spaces in a row would yield an empty word, laid
  // out as an extra space.
  while (!phrase.empty()) {
    std::size_t end = phrase.find(' ');
    std::string_view word = phrase.substr(0, end);
    phrase = end == std::string_view::npos ? std::string_view() : phrase.substr(end + 1);
    if (word.size() == 2 && word[0] == '@') {
      switch (word[1]) {
        case 'A': word = c.caller.text; break;
        case 'B': word = c.answerer.text; break;
        case 'n': word = c.caller_name; break;
        case 'm': word = c.answerer_name; break;
        case 'q': word = c.caller_qth; break;
        case 'r': word = c.answerer_qth; break;
        case 's': word = c.report_sent; break;
        case 't': word = c.report_received; break;
        case 'g': word = c.rig; break;
        case 'a': word = c.antenna; break;
        case 'w': word = c.weather; break;
        case 'p': word = c.power; break;
        case 'c': word = c.temperature; break;
        // An unknown letter after the @ leaves the word as it stands, so a new field needs its own
        // case before a script can use it.
        default: break;
      }
    }
    // A field of two words (LONG WIRE) is laid out as two.
    std::size_t inner = word.find(' ');
    if (inner != std::string_view::npos) {
      layout_word(layout, word.substr(0, inner));
      word = word.substr(inner + 1);
    }
    layout_word(layout, word);
  }
  // Every over ends its line, so the next station's turn starts on a new one.
  layout_line_end(layout);
}

// The overs of a contact: A calls, B answers, then each gives the other
// report, name and place, rig and weather, and they part.
constexpr const char* ENGLISH_OVERS[] = {
    "CQ CQ CQ DE @A @A @A K",
    "@A DE @B @B K",
    "@B DE @A GM DR OM TNX FER CALL <BT> UR RST @s @s <BT> NAME @n @n <BT> QTH @q @q <BT> HW CPY? <AR> @B DE @A "
    "<KN>",
    "R R @A DE @B FB @n TNX FER RPT <BT> UR RST @t @t <BT> NAME @m @m <BT> QTH @r @r <BT> RIG @g PWR @p ANT @a "
    "<BT> WX @w TEMP @c C <BT> HW? <AR> @A DE @B <KN>",
    "R @B DE @A FB @m TNX FER INFO <BT> WX HR @w <BT> TNX FER QSO HPE CUAGN 73 ES GL <SK> @B DE @A",
    "R TNX @n 73 <SK> @A DE @B TU",
};
// These scripts use the same field letters as the English ones, and must match them in number for
// the choice between the two arrays in make_contacts to compile.
constexpr const char* ITALIAN_OVERS[] = {
    "CQ CQ CQ DE @A @A @A K",
    "@A DE @B @B K",
    "@B DE @A BUONGIORNO CARO OM GRZ DELLA CHIAMATA <BT> RST @s @s <BT> NOME @n @n <BT> QTH @q @q <BT> COME COPI? "
    "<AR> @B DE @A <KN>",
    "R R @A DE @B CIAO @n GRZ DEL RAPPORTO <BT> RST @t @t <BT> NOME @m @m <BT> QTH @r @r <BT> RIG @g @p ANT @a "
    "<BT> TEMPO @w @c GRADI <BT> <AR> @A DE @B <KN>",
    "R @B DE @A OK @m GRZ <BT> QUI TEMPO @w <BT> GRZ DEL QSO SPERO A PRESTO 73 E BUONI DX <SK> @B DE @A",
    "R GRZ @n 73 <SK> @A DE @B TU",
};

}  // namespace

// `bound` must be above 0, since it divides. The result lies in 0 to `bound` - 1.
std::uint32_t text_random_below(SeededRandom& random, std::uint32_t bound) {
  // The numbers past the last whole multiple of `bound` are drawn again, so
  // that none is likelier than another.
  std::uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
  std::uint64_t value = 0;
  // With a bound of 10, the largest 64-bit number ends in 5, so `limit` ends in 0 and the six
  // numbers from it upwards are drawn again. What remains is a whole number of tens.
  do {
    value = random_next(random);
  } while (value >= limit);
  return static_cast<std::uint32_t>(value % bound);
}

// Fills `out` with offsets into `bytes`, which must therefore outlive the list. For "  CQ" with CR
// LF at the start of the bytes, the entry is start 2, length 2.
void read_word_list(const unsigned char* bytes, std::size_t size, WordList& out) {
  out.bytes = bytes;
  out.count = 0;
  out.dropped = 0;
  out.first_dropped_line = 0;
  out.full = false;
  std::size_t at = 0;
  std::uint64_t line = 0;
  while (at < size) {
    // Blank lines are counted as well, so `first_dropped_line` is the line's number, from 1, in
    // the list as an editor shows it.
    ++line;
    std::size_t end = at;
    while (end < size && bytes[end] != '\n') ++end;
    std::size_t first = at;
    std::size_t last = end;
    while (first < last && is_blank_byte(bytes[first])) ++first;
    while (last > first && is_blank_byte(bytes[last - 1])) --last;
    at = end + 1;
    if (first == last) continue;
    if (last - first > MAX_WORD_BYTES || !is_sent_word(bytes + first, last - first)) {
      // The count is tested before it is raised, so only the first dropped word records its line.
      if (out.dropped++ == 0) out.first_dropped_line = line;
      continue;
    }
    // Tested only once another usable word is found: a list of exactly MAX_LIST_WORDS words, even
    // with blank or dropped lines after them, is not marked full.
    if (out.count == MAX_LIST_WORDS) {
      out.full = true;
      return;
    }
    out.start[out.count] = static_cast<std::uint32_t>(first);
    out.length[out.count] = static_cast<std::uint8_t>(last - first);
    ++out.count;
  }
}

std::string_view list_word(const WordList& list, int index) {
  return std::string_view(reinterpret_cast<const char*>(list.bytes) + list.start[index], list.length[index]);
}

TextLayout layout_start(TextOut& out, int per_line, int columns) {
  put(out, " VVVVV \r\n");
  return TextLayout{&out, per_line, columns, 0, 0};
}

// A word's width includes the space after it. In a layout of 60 columns with 56 used, a word of
// two columns takes 3 and fits at 59; one of four takes 5, would reach 61 and moves to the next
// line.
void layout_word(TextLayout& layout, std::string_view word) {
  int width = shown_columns(word) + 1;
  // The test for words on the line lets a word wider than the whole line stand on a line of its
  // own, going past the limit.
  if (layout.words_on_line > 0 && layout.line_columns + width > layout.columns) layout_line_end(layout);
  put(*layout.out, word);
  put_char(*layout.out, ' ');
  layout.line_columns += width;
  if (++layout.words_on_line == layout.per_line) layout_line_end(layout);
}

void layout_line_end(TextLayout& layout) {
  // Makes a second call harmless: after the tenth word at five a line the break is already
  // written, and the makers' closing call adds no empty line.
  if (layout.words_on_line == 0) return;
  put(*layout.out, "\r\n");
  layout.words_on_line = 0;
  layout.line_columns = 0;
}

// The list must hold at least one word. Words are drawn independently, so one can come twice in a
// row.
void make_words(const WordList& list, int count, SeededRandom& random, TextOut& out) {
  TextLayout layout = layout_start(out, 5, 1 << 20);
  for (int i = 0; i < count; ++i) {
    layout_word(layout,
                list_word(list, static_cast<int>(text_random_below(random, static_cast<std::uint32_t>(list.count)))));
  }
  layout_line_end(layout);
}

void make_calls(int count, SeededRandom& random, TextOut& out) {
  TextLayout layout = layout_start(out, 5, 1 << 20);
  for (int i = 0; i < count; ++i) {
    CallSign call;
    write_call(random, DEFAULT_CALL_RULES, call);
    layout_word(layout, std::string_view(call.text, static_cast<std::size_t>(call.length)));
  }
  layout_line_end(layout);
}

void make_contacts(TextLanguage language, int count, SeededRandom& random, TextOut& out) {
  TextLayout layout = layout_start(out, 1 << 20, CONTACT_COLUMNS);
  bool italian = language == TextLanguage::italian;
  for (int i = 0; i < count; ++i) {
    Contact contact = draw_contact(language, random);
    // No closing layout_line_end is needed, as put_phrase ends the line of each over.
    for (const char* over : italian ? ITALIAN_OVERS : ENGLISH_OVERS) put_phrase(layout, over, contact);
  }
}

void make_test_contact(int characters, SeededRandom& random, TextOut& out) {
  // Built directly instead of by layout_start, so this text has no VVVVV header line.
  TextLayout layout{&out, 1 << 20, CONTACT_COLUMNS, 0, 0};
  // The buffer may already hold text, so the length is measured from here.
  std::size_t start = out.length;
  constexpr int OVERS = sizeof ENGLISH_OVERS / sizeof ENGLISH_OVERS[0];
  Contact contact = draw_contact(TextLanguage::english, random);
  for (int over = 0;; ++over) {
    // A text longer than a contact goes on with the next one.
    if (over == OVERS - 1) {
      // The old contact's farewell has to be written before `contact` is replaced, or it would
      // carry the new stations' calls.
      put_phrase(layout, ENGLISH_OVERS[over], contact);
      contact = draw_contact(TextLanguage::english, random);
      over = 0;
    }
    put_phrase(layout, ENGLISH_OVERS[over], contact);
    // Checked after a whole over, so the text runs past `characters` by the rest of that over and
    // the farewell below. The index is at most 4 here, which means the last over of this contact
    // is still to come.
    if (out.full || out.length - start >= static_cast<std::size_t>(characters)) break;
  }
  put_phrase(layout, ENGLISH_OVERS[OVERS - 1], contact);
}

// The entries are views into the list's bytes, which must outlive the table. Lines past
// MAX_ABBREVIATIONS entries are left unread.
void read_abbreviations(const ListBytes& list, AbbreviationTable& out) {
  out.count = 0;
  std::string_view text(reinterpret_cast<const char*>(list.bytes), list.size);
  while (!text.empty() && out.count < MAX_ABBREVIATIONS) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    std::size_t tab = line.find('\t');
    std::size_t second = tab == std::string_view::npos ? tab : line.find('\t', tab + 1);
    // A line with fewer than two tabs is skipped. Otherwise, with tabs at 2 and 5, the fields are
    // bytes 0 to 1, bytes 3 to 4 and all from 6 on.
    if (second == std::string_view::npos) continue;
    out.entry[out.count++] = {line.substr(0, tab), line.substr(tab + 1, second - tab - 1), line.substr(second + 1)};
  }
}

// `drawn` tells the caller which entries the text uses. Repeats mark the same entry, so fewer than
// `count` may be set. The table must not be empty.
void make_abbreviations(const AbbreviationTable& table, int count, SeededRandom& random, TextOut& out,
                        bool (&drawn)[MAX_ABBREVIATIONS]) {
  for (bool& entry : drawn) entry = false;
  TextLayout layout = layout_start(out, 5, 1 << 20);
  for (int i = 0; i < count; ++i) {
    std::uint32_t index = text_random_below(random, static_cast<std::uint32_t>(table.count));
    drawn[index] = true;
    layout_word(layout, table.entry[index].code);
  }
  layout_line_end(layout);
}

}  // namespace dorva
