#include "generation/call_signs.h"

namespace dorva {
namespace {

// One way a country's stations are licensed: the first character of the
// prefix, the second ones it is found with ("" for a prefix of one
// character), the numerals that follow it, the suffix's shortest and
// longest length, and how often it is heard beside the others.
struct CallForm {
  const char* first;
  const char* second;
  const char* numerals;
  int shortest;
  int longest;
  int weight;
};

constexpr const char* ANY_NUMERAL = "0123456789";

// Italy: the plain I and the newer two-letter series over every district,
// the club stations (IQ), and the islands' and regions' own prefixes, each
// with the one numeral it is used with.
constexpr CallForm ITALIAN_FORMS[] = {
    {"I", "", ANY_NUMERAL, 2, 3, 2},  {"I", "K", ANY_NUMERAL, 3, 3, 6}, {"I", "Z", ANY_NUMERAL, 3, 3, 6},
    {"I", "U", ANY_NUMERAL, 3, 3, 3}, {"I", "W", ANY_NUMERAL, 3, 3, 3}, {"I", "Q", ANY_NUMERAL, 3, 3, 1},
    {"I", "N", "3", 3, 3, 1},         {"I", "S", "0", 3, 3, 1},         {"I", "M", "0", 3, 3, 1},
    {"I", "T", "9", 3, 3, 1},         {"I", "A", "5", 3, 3, 1},         {"I", "B", "0", 3, 3, 1},
    {"I", "D", "9", 3, 3, 1},         {"I", "C", "8", 3, 3, 1},         {"I", "G", "9", 3, 3, 1},
    {"I", "H", "9", 3, 3, 1},
};

// Other countries, in their common formats.
constexpr CallForm FOREIGN_FORMS[] = {
    {"D", "LKJBCFGHO", ANY_NUMERAL, 2, 3, 8},  // Germany
    {"F", "", "145689", 2, 3, 5},              // France
    {"G", "", "0134678", 2, 3, 4},             // England and the other home nations
    {"M", "", "0136", 3, 3, 2},
    {"2", "E", "01", 3, 3, 1},
    {"E", "A", "123456789", 2, 3, 5},    // Spain
    {"O", "N", "45678", 2, 3, 2},        // Belgium
    {"P", "ADE", ANY_NUMERAL, 2, 3, 3},  // The Netherlands
    {"O", "E", "123456789", 2, 3, 2},    // Austria
    {"H", "B", "9", 2, 3, 2},            // Switzerland
    {"S", "PQ", "123456789", 2, 3, 3},   // Poland
    {"O", "KL", "12", 2, 3, 2},          // The Czech Republic
    {"O", "HG", ANY_NUMERAL, 2, 3, 2},   // Finland
    {"S", "MA", "01234567", 2, 3, 2},    // Sweden
    {"L", "AB", "123456789", 2, 3, 2},   // Norway
    {"O", "ZU", "1234567", 2, 3, 2},     // Denmark
    {"S", "5", ANY_NUMERAL, 2, 3, 1},    // Slovenia
    {"9", "A", ANY_NUMERAL, 2, 3, 1},    // Croatia
    {"H", "AG", ANY_NUMERAL, 2, 3, 1},   // Hungary
    {"Y", "O", "23456789", 2, 3, 1},     // Romania
    {"C", "T", "1234", 2, 3, 1},         // Portugal
    {"S", "V", "123456789", 2, 3, 1},    // Greece
    {"E", "I", ANY_NUMERAL, 2, 3, 1},    // Ireland
    {"U", "A", "0134679", 2, 3, 2},      // Russia
    {"R", "AKUWXZ", ANY_NUMERAL, 2, 3, 2},
    {"U", "RTX", ANY_NUMERAL, 2, 3, 1},  // Ukraine
    {"K", "", ANY_NUMERAL, 2, 3, 6},     // The United States
    {"W", "", ANY_NUMERAL, 2, 3, 5},
    {"N", "", ANY_NUMERAL, 2, 3, 3},
    {"A", "ABCDEFGHIJKL", ANY_NUMERAL, 2, 2, 2},
    {"V", "EA", "1234679", 2, 3, 3},                  // Canada
    {"J", "AEFGHIJKLMNOPQRS", ANY_NUMERAL, 3, 3, 3},  // Japan
    {"V", "K", "12345678", 2, 3, 2},                  // Australia
    {"Z", "L", "1234", 2, 3, 1},                      // New Zealand
    {"P", "PTUY", "123456789", 2, 3, 2},              // Brazil
    {"L", "U", "123456789", 2, 3, 1},                 // Argentina
};

template <int N>
constexpr int total_weight(const CallForm (&forms)[N]) {
  int total = 0;
  for (const CallForm& form : forms) total += form.weight;
  return total;
}

template <int N>
const CallForm& pick_form(SeededRandom& random, const CallForm (&forms)[N]) {
  int left = static_cast<int>(random_below(random, static_cast<std::uint32_t>(total_weight(forms))));
  for (const CallForm& form : forms) {
    if (left < form.weight) return form;
    left -= form.weight;
  }
  return forms[0];
}

int text_length(const char* text) {
  int length = 0;
  while (text[length] != '\0') ++length;
  return length;
}

char pick_from(SeededRandom& random, const char* choices) {
  return choices[random_below(random, static_cast<std::uint32_t>(text_length(choices)))];
}

void put_byte(CallSign& out, char byte) {
  if (out.length < MAX_CALL_BYTES - 1) out.text[out.length++] = byte;
  out.text[out.length] = '\0';
}

void put_text(CallSign& out, const char* text) {
  for (; *text != '\0'; ++text) put_byte(out, *text);
}

// A prefix of the form: its first character and one of its second ones.
void put_prefix(SeededRandom& random, const CallForm& form, CallSign& out) {
  put_text(out, form.first);
  if (form.second[0] != '\0') put_byte(out, pick_from(random, form.second));
}

void put_call(SeededRandom& random, const CallForm& form, CallSign& out) {
  put_prefix(random, form, out);
  put_byte(out, pick_from(random, form.numerals));
  // The longest suffix is the one most stations hold; a shorter one comes
  // a quarter of the time.
  int letters = form.longest;
  if (form.shortest < form.longest && random_below(random, 4) == 0) {
    letters = form.shortest +
              static_cast<int>(random_below(random, static_cast<std::uint32_t>(form.longest - form.shortest)));
  }
  for (int i = 0; i < letters; ++i) put_byte(out, static_cast<char>('A' + random_below(random, 26)));
}

// The country a station works from, before the slash: the prefix the
// form's country is known by (DL, OE, I), with its numeral where the form
// has only one (HB9, IS0).
void put_country(const CallForm& form, CallSign& out) {
  bool one_numeral = form.numerals[1] == '\0';
  put_text(out, form.first);
  if (form.second[0] != '\0' && (one_numeral || form.first[0] != 'I')) put_byte(out, form.second[0]);
  if (one_numeral) put_byte(out, form.numerals[0]);
  put_byte(out, '/');
}

constexpr const char* AFTER_SLASH[] = {"/P", "/P", "/P", "/M", "/M", "/QRP"};

}  // namespace

void write_call(SeededRandom& random, const CallRules& rules, CallSign& out) {
  out.length = 0;
  out.text[0] = '\0';
  bool italian = static_cast<int>(random_below(random, 100)) < rules.italian_percent;
  const CallForm& form = italian ? pick_form(random, ITALIAN_FORMS) : pick_form(random, FOREIGN_FORMS);
  if (static_cast<int>(random_below(random, 100)) >= rules.slashed_percent) {
    put_call(random, form, out);
    return;
  }
  // A third of the slashed calls are worked from another country, whose
  // prefix comes first: an Italian abroad, a foreigner in Italy.
  if (random_below(random, 3) == 0) {
    put_country(italian ? pick_form(random, FOREIGN_FORMS) : pick_form(random, ITALIAN_FORMS), out);
    put_call(random, form, out);
    return;
  }
  put_call(random, form, out);
  put_text(out, AFTER_SLASH[random_below(random, sizeof AFTER_SLASH / sizeof AFTER_SLASH[0])]);
}

}  // namespace dorva
