/*
 * Parses argument lists for the play command and checks the options, the help request or the
 * refusal that results. Both tests go through parse, which puts the command's name in front as the
 * main program would see it. The first test covers the defaults and the accepted spellings, the
 * second the text of each refusal.
 */
#include "commands/play_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dorva {
namespace {

// The vector is gone once this returns, but its words are string literals, so a file or wav name
// that points at one can still be read from the result.
PlayArguments parse(std::vector<const char*> words) {
  words.insert(words.begin(), "play");
  return parse_play_arguments(static_cast<int>(words.size()), words.data());
}

TEST(PlayOptions, DefaultsAndEveryForm) {
  PlayArguments plain = parse({"ESAME"});
  ASSERT_EQ(plain.parse, PlayParse::run);
  EXPECT_EQ(plain.options.wpm, 20u);
  EXPECT_EQ(plain.options.effective_wpm, 20u);  // no stretched spaces
  EXPECT_EQ(plain.options.tone_hz, 600u);
  EXPECT_EQ(plain.options.volume_db, 6u);
  EXPECT_EQ(plain.options.wav, nullptr);
  EXPECT_STREQ(plain.options.file, "ESAME");
  EXPECT_EQ(plain.options.encoding, EncodingChoice::automatic);

  // Joined and separate values are mixed, and the file stands between the options, so its place
  // must not matter. The tone of 1500 and the volume of 0 are the ends of their ranges and must be
  // taken. "-" is accepted for the sound's output and for the text at once.
  PlayArguments all = parse({"--wpm=25", "--farnsworth", "15", "-", "--tone=1500", "--volume", "0", "--wav", "-"});
  ASSERT_EQ(all.parse, PlayParse::run) << all.message;
  EXPECT_EQ(all.options.wpm, 25u);
  EXPECT_EQ(all.options.effective_wpm, 15u);
  EXPECT_EQ(all.options.tone_hz, 1500u);
  EXPECT_EQ(all.options.volume_db, 0u);
  EXPECT_STREQ(all.options.wav, "-");
  EXPECT_STREQ(all.options.file, "-");

  // After "--" a name that starts with '-' is the file.
  PlayArguments dashed = parse({"--", "--wpm"});
  ASSERT_EQ(dashed.parse, PlayParse::run);
  EXPECT_STREQ(dashed.options.file, "--wpm");
  // Leading zeros don't make the number octal: "0030" is 30, not 24.
  EXPECT_EQ(parse({"--wpm", "0030", "a"}).options.wpm, 30u);
  // The name is taken in capitals, though the refusal message lists it in small letters.
  EXPECT_EQ(parse({"--encoding", "UTF-16", "a"}).options.encoding, EncodingChoice::utf16);
  EXPECT_EQ(parse({"--encoding=cp1252", "a"}).options.encoding, EncodingChoice::cp1252);
  // Help is found after a file name too, and the next line shows that it needs no file: "-h" alone
  // is not refused for lacking one.
  EXPECT_EQ(parse({"x", "--help"}).parse, PlayParse::help);
  EXPECT_EQ(parse({"-h"}).parse, PlayParse::help);
}

TEST(PlayOptions, RefusalsNameWhatIsWrong) {
  // Each text need only be a part of the message, so some entries give just the end that differs.
  // A pair of speeds can be refused though each is in range: 15 and 16 both lie within 5 to 60,
  // but the spacing may not be faster than the characters.
  const std::pair<std::vector<const char*>, const char*> cases[] = {
      {{}, "no FILE to play"},
      {{"a", "b"}, "unexpected argument 'b'"},
      {{"--wpm", "4", "a"}, "--wpm wants a whole number from 5 to 60, not '4'"},
      {{"--wpm", "61", "a"}, "not '61'"},
      {{"--wpm", "20.5", "a"}, "not '20.5'"},
      {{"--wpm", "+20", "a"}, "not '+20'"},
      {{"--wpm", "", "a"}, "not ''"},
      {{"--wpm", "99999999999999999999", "a"}, "not '99999999999999999999'"},
      {{"--tone", "1501", "a"}, "--tone wants a whole number from 300 to 1500"},
      {{"--volume", "61", "a"}, "--volume wants a whole number from 0 to 60"},
      {{"--farnsworth", "4", "a"}, "--farnsworth wants a whole number from 5 to 60"},
      {{"--wpm", "15", "--farnsworth", "16", "a"}, "--farnsworth 16 is faster than the character speed --wpm 15"},
      {{"a", "--tone"}, "--tone wants a value"},
      {{"--wav=", "a"}, "--wav wants a file name"},
      {{"--wpmx", "a"}, "unknown option '--wpmx'"},
      {{"--encoding", "utf8x", "a"}, "--encoding wants utf-8, utf-16, cp437 or cp1252, not 'utf8x'"},
      {{"a", "--encoding"}, "--encoding wants a value"},
      {{"-x", "a"}, "unknown option '-x'"},
      {{"--wav\x1b", "a"}, "unknown option '--wav?'"},
  };
  for (const auto& [words, message] : cases) {
    PlayArguments result = parse(words);
    // A failure is labelled with the message and not with the first word, because the first case
    // has no words at all.
    EXPECT_EQ(result.parse, PlayParse::refused) << message;
    EXPECT_NE(std::string(result.message).find(message), std::string::npos)
        << "[" << result.message << "] lacks [" << message << "]";
  }
}

}  // namespace
}  // namespace dorva
