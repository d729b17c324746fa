// The sound of a text: its length, the edges of its elements, its fade-out
// and its bytes, which must be the same on every system.
#include "morse/morse_stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "memory_bytes.h"
#include "morse/text_check.h"

namespace dorva {
namespace {

struct Sound {
  std::vector<std::int16_t> samples;
  TextCheck check;
};

// The whole sound of a text, asked for in buffers of `buffer` samples.
Sound sound_of(const std::string& text, const MorseSound& sound, std::size_t buffer = 1000) {
  MemoryBytes bytes{text, 7};
  MorseTiming timing = morse_timing(sound.sample_rate, sound.wpm, sound.effective_wpm);
  Sound out{{}, check_text(bytes.input(), timing, EncodingChoice::automatic)};
  bytes.position = 0;
  auto stream = std::make_unique<MorseStream>();
  morse_stream_start(*stream, bytes.input(), out.check.encoding, sound, out.check.samples, out.check.groups);
  std::vector<std::int16_t> piece(buffer);
  while (std::size_t got = morse_stream_fill(*stream, piece.data(), piece.size())) {
    out.samples.insert(out.samples.end(), piece.begin(), piece.begin() + static_cast<long>(got));
  }
  EXPECT_EQ(stream->progress.samples_done, out.samples.size());
  EXPECT_EQ(stream->progress.groups_done, out.check.groups);
  return out;
}

// Every sample the check counted, whatever the buffer size.
TEST(MorseStream, MakesExactlyTheSamplesTheCheckCounted) {
  for (std::size_t buffer : {1u, 333u, 4096u}) {
    Sound sound = sound_of(" VVVVV \r\nPARIS 73 ?!\r\n", {8000, 20, 13, 700, 20}, buffer);
    EXPECT_EQ(sound.samples.size(), sound.check.samples) << buffer;
    EXPECT_EQ(sound.check.groups, 3u) << buffer;  // the header is sent, yet is no group
  }
}

// The silences of a sound between its first and its last tone, in samples:
// runs of zero samples longer than the tone's own zero crossings.
std::vector<std::size_t> silences(const std::vector<std::int16_t>& samples) {
  std::vector<std::size_t> out;
  std::size_t run = 0;
  bool heard = false;
  for (std::int16_t sample : samples) {
    if (sample != 0) {
      if (heard && run > 4) out.push_back(run);
      heard = true;
      run = 0;
    } else {
      ++run;
    }
  }
  return out;
}

// <SK> is sent as one sign: between its six elements the gap is an
// element's, where S K has a character space between S and K.
TEST(MorseStream, AProsignHasNoCharacterSpaceInside) {
  const MorseSound setting{8000, 20, 20, 2000, 0};
  MorseTiming timing = morse_timing(8000, 20, 20);
  std::vector<std::size_t> prosign = silences(sound_of("<SK>", setting).samples);
  std::vector<std::size_t> letters = silences(sound_of("SK", setting).samples);
  ASSERT_EQ(prosign.size(), 5u);
  ASSERT_EQ(letters.size(), 5u);
  std::size_t dot_gap = prosign[0];
  EXPECT_NEAR(static_cast<double>(dot_gap), timing.dot, timing.dot / 4.0);
  for (std::size_t gap : prosign) EXPECT_EQ(gap, dot_gap);
  EXPECT_NEAR(static_cast<double>(letters[2]), 3.0 * timing.dot, timing.dot / 4.0);
}

// A text in UTF-16 (its mark read, not sent), in Windows-1252 and in code
// page 437 sounds as the same text in UTF-8.
TEST(MorseStream, EveryEncodingOfATextSoundsTheSame) {
  const MorseSound setting{8000, 25, 25, 600, 20};
  std::vector<std::int16_t> utf8 = sound_of("perch\xC3\xA9 \xC3\xA8", setting).samples;
  const std::string utf16le("\xFF\xFEp\0e\0r\0c\0h\0\xE9\0 \0\xE8\0", 18);
  const std::string utf16be("\xFE\xFF\0p\0e\0r\0c\0h\0\xE9\0 \0\xE8", 18);
  for (const std::string& text : {utf16le, utf16be, std::string("perch\xE9 \xE8"), std::string("perch\x82 \x8A")}) {
    EXPECT_EQ(sound_of(text, setting).samples, utf8);
  }
}

// With the tone at a quarter of the rate, every other sample is the
// envelope itself: the rise, the full height and the fall, half height an
// element's length apart, and silence once the fall is over.
TEST(MorseStream, EachElementRisesAndFallsOnARaisedCosine) {
  const MorseSound setting{16000, 20, 20, 4000, 0};
  Sound sound = sound_of("E", setting);
  MorseTiming timing = morse_timing(16000, 20, 20);
  ASSERT_EQ(timing.edge, 80u);
  const std::size_t start = timing.lead_in;
  for (std::size_t n = 0; n < start; ++n) ASSERT_EQ(sound.samples[n], 0) << n;
  auto envelope = [&](std::size_t n) { return std::abs(static_cast<double>(sound.samples[start + n])) / 32767.0; };
  const double pi = 3.14159265358979323846;
  for (std::size_t n = 1; n < timing.dot + timing.edge; n += 2) {
    double expected = 1.0;
    if (n < timing.edge) expected = (1 - std::cos(pi * static_cast<double>(n) / timing.edge)) / 2;
    if (n >= timing.dot) expected = (1 + std::cos(pi * static_cast<double>(n - timing.dot) / timing.edge)) / 2;
    ASSERT_NEAR(envelope(n), expected, 1e-4) << n;
  }
  for (std::size_t n = timing.dot + timing.edge; start + n < sound.samples.size(); ++n) {
    ASSERT_EQ(sound.samples[start + n], 0) << n;
  }
}

TEST(MorseStream, AFadeOutEndsWithinOneEdgeAndNeverJumps) {
  MemoryBytes bytes{"TTTT"};
  auto stream = std::make_unique<MorseStream>();
  MorseSound setting{48000, 20, 20, 600, 0};
  morse_stream_start(*stream, bytes.input(), TextEncoding::utf8, setting, 0, 1);
  std::vector<std::int16_t> out(48000 + 5000);
  ASSERT_EQ(morse_stream_fill(*stream, out.data(), out.size()), out.size());  // inside the first dash
  morse_stream_fade_out(*stream);
  std::vector<std::int16_t> rest(4096);
  std::size_t got = morse_stream_fill(*stream, rest.data(), rest.size());
  EXPECT_EQ(got, 240u);
  EXPECT_EQ(morse_stream_fill(*stream, rest.data(), rest.size()), 0u);
  // The tone changes by at most a step of the full tone (2 pi 600/48000 of
  // the peak) from one sample to the next.
  std::int16_t previous = out.back();
  for (std::size_t n = 0; n < got; ++n) {
    EXPECT_LE(std::abs(rest[n] - previous), 2600) << n;
    previous = rest[n];
  }
  EXPECT_LE(std::abs(rest[got - 1]), 20);
}

// Going back after a pause: the sound goes on from the start of the first
// sign not wholly heard, after a character space of silence, whatever the
// stream had made ahead; the time and groups end where they would have.
TEST(MorseStream, GoingBackResumesAtTheStartOfTheSignHeardInPart) {
  const MorseSound setting{8000, 20, 20, 700, 20};
  const MorseTiming timing = morse_timing(8000, 20, 20);
  Sound whole = sound_of("CQ", setting);
  const std::size_t dot = timing.dot;
  const std::size_t dash = timing.dash;
  const std::size_t c_start = timing.lead_in;
  const std::size_t q_start = c_start + 2 * dash + 2 * dot + 3 * dot + timing.sign_gap;
  struct Case {
    const char* name;
    std::size_t heard;   // the last sample played before the pause
    std::size_t made;    // the samples the stream had made by then
    std::size_t resume;  // where the sound goes on
  };
  const Case cases[] = {
      {"within Q's second dash", q_start + dash + dot + dash / 2, q_start + 2 * dash + 1000, q_start},
      {"in the space after C, Q begun", q_start - timing.sign_gap / 2, q_start + 300, q_start},
      {"within C, Q begun", c_start + timing.dash, q_start + 10, c_start},
      {"in the lead-in", c_start / 2, c_start / 2 + 500, c_start},
  };
  for (const Case& c : cases) {
    MemoryBytes bytes{"CQ"};
    auto stream = std::make_unique<MorseStream>();
    morse_stream_start(*stream, bytes.input(), TextEncoding::utf8, setting, whole.check.samples, whole.check.groups);
    std::vector<std::int16_t> out(c.made);
    ASSERT_EQ(morse_stream_fill(*stream, out.data(), out.size()), c.made) << c.name;
    morse_stream_go_back(*stream, c.heard);
    std::vector<std::int16_t> rest;
    std::vector<std::int16_t> piece(777);
    while (std::size_t got = morse_stream_fill(*stream, piece.data(), piece.size())) {
      rest.insert(rest.end(), piece.begin(), piece.begin() + static_cast<long>(got));
    }
    std::vector<std::int16_t> expected(timing.sign_gap, 0);
    expected.insert(expected.end(), whole.samples.begin() + static_cast<long>(c.resume), whole.samples.end());
    EXPECT_EQ(rest, expected) << c.name;
    EXPECT_EQ(stream->progress.samples_done, whole.samples.size()) << c.name;
    EXPECT_EQ(stream->progress.groups_done, 1u) << c.name;
  }
}

// The device may hold a second of sound not yet heard: at 60 wpm that is a
// dozen signs of one dot, and going back a second still finds the sign
// heard in part.
TEST(MorseStream, GoingBackASecondAtTheFastestSpeedFindsTheSignHeard) {
  const MorseSound setting{8000, 60, 60, 700, 20};
  const MorseTiming timing = morse_timing(8000, 60, 60);
  const std::string text(40, 'E');
  Sound whole = sound_of(text, setting);
  const std::size_t sign = timing.dot + timing.sign_gap;
  // Heard: the lead-in and 3.5 signs; made: a second more.
  const std::size_t heard = timing.lead_in + 3 * sign + timing.dot / 2;
  MemoryBytes bytes{text};
  auto stream = std::make_unique<MorseStream>();
  morse_stream_start(*stream, bytes.input(), TextEncoding::utf8, setting, whole.check.samples, whole.check.groups);
  std::vector<std::int16_t> out(heard + 8000);
  ASSERT_EQ(morse_stream_fill(*stream, out.data(), out.size()), out.size());
  morse_stream_go_back(*stream, heard);
  EXPECT_EQ(stream->progress.samples_done, timing.lead_in + 3 * sign - timing.sign_gap);
}

// Two pauses in a row, the second before the sign sent again is heard
// whole: it is sent again once more, and the text goes on after it.
TEST(MorseStream, GoingBackTwiceSendsTheSignAgainOnce) {
  const MorseSound setting{8000, 20, 20, 700, 20};
  const MorseTiming timing = morse_timing(8000, 20, 20);
  Sound whole = sound_of("EQT", setting);
  const std::size_t q_start = timing.lead_in + timing.dot + timing.sign_gap;
  MemoryBytes bytes{"EQT"};
  auto stream = std::make_unique<MorseStream>();
  morse_stream_start(*stream, bytes.input(), TextEncoding::utf8, setting, whole.check.samples, whole.check.groups);
  std::vector<std::int16_t> out(q_start + timing.dash);
  morse_stream_fill(*stream, out.data(), out.size());
  morse_stream_go_back(*stream, q_start + timing.dot);
  out.assign(timing.sign_gap + timing.dash, 0);
  morse_stream_fill(*stream, out.data(), out.size());
  morse_stream_go_back(*stream, q_start + timing.dot);  // the sign's start is where it was
  std::vector<std::int16_t> rest(whole.samples.size());
  rest.resize(morse_stream_fill(*stream, rest.data(), rest.size()));
  std::vector<std::int16_t> expected(timing.sign_gap, 0);
  expected.insert(expected.end(), whole.samples.begin() + static_cast<long>(q_start), whole.samples.end());
  EXPECT_EQ(rest, expected);
}

// A hand's fist: each element and space strays by up to the share asked,
// spread over the whole of it, and their mean stays the nominal length.
TEST(MorseStream, AFistStraysByTheShareAskedAroundTheNominalLengths) {
  for (unsigned percent : {10u, 30u}) {
    MorseSound setting{48000, 20, 20, 600, 6};
    setting.band.fist_percent = percent;
    setting.band.seed = 5;
    std::string text;
    for (int i = 0; i < 300; ++i) text += "ET";
    Sound sound = sound_of(text, setting);
    MorseTiming timing = morse_timing(48000, 20, 20);
    // Runs of tone (zeros shorter than a millisecond bridged) and of silence,
    // turned back into the lengths keyed: a tone's run takes its fall too.
    std::vector<std::uint32_t> tones, spaces;
    std::size_t n = timing.lead_in;
    while (n < sound.samples.size()) {
      std::size_t start = n;
      std::size_t last = n;
      while (n < sound.samples.size() && n - last < 48) {
        if (sound.samples[n] != 0) last = n;
        ++n;
      }
      tones.push_back(static_cast<std::uint32_t>(last - start + 1 + 1 - timing.edge));
      n = last + 1;
      std::size_t quiet = n;
      while (n < sound.samples.size() && sound.samples[n] == 0) ++n;
      if (n < sound.samples.size()) spaces.push_back(static_cast<std::uint32_t>(n - quiet + timing.edge - 1));
    }
    ASSERT_EQ(tones.size(), 600u);
    struct Lengths {
      double nominal;
      int expected;
      double sum = 0, most = 0;
      int count = 0;
    };
    Lengths dots{static_cast<double>(timing.dot), 300}, dashes{static_cast<double>(timing.dash), 300},
        gaps{static_cast<double>(timing.sign_gap), 599};
    auto add = [](Lengths& lengths, std::uint32_t length) {
      lengths.sum += length;
      lengths.most = std::max(lengths.most, std::abs(length / lengths.nominal - 1));
      ++lengths.count;
    };
    for (std::uint32_t length : tones) add(length < 2 * timing.dot ? dots : dashes, length);
    for (std::uint32_t length : spaces) add(gaps, length);
    for (const Lengths& lengths : {dots, dashes, gaps}) {
      SCOPED_TRACE(testing::Message() << percent << " % of " << lengths.nominal);
      EXPECT_EQ(lengths.count, lengths.expected);
      EXPECT_NEAR(lengths.sum / lengths.count / lengths.nominal, 1, 0.01);
      EXPECT_LE(lengths.most, percent / 100.0 + 0.002);
      EXPECT_GE(lengths.most, 0.9 * percent / 100.0);
    }
  }
}

// The bytes of one text, pinned: a change to the tone, the edges, the
// rounding or the timing shows here, and the Windows build, whose unit tests
// run the same check, must give the same.
TEST(MorseStream, TheSameSamplesOnEverySystem) {
  Sound sound = sound_of("PARIS cq", {48000, 25, 18, 650, 14});
  std::uint64_t hash = 14695981039346656037ull;
  for (std::int16_t sample : sound.samples) {
    hash = (hash ^ static_cast<std::uint16_t>(sample)) * 1099511628211ull;
  }
  EXPECT_EQ(sound.samples.size(), 309916u);
  EXPECT_EQ(hash, 14538972410106803430ull);
}

}  // namespace
}  // namespace dorva
