// The band's conditions measured back from the sound they make: the SNR in
// the band, the band's edges, the fading's depth and rate, the other
// stations at their pitches, a peak that never goes past the volume's, and
// the same samples for the same seed.
#include "morse/band_conditions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "memory_bytes.h"
#include "morse/morse_stream.h"
#include "morse/text_check.h"

namespace dorva {
namespace {

constexpr double PI = 3.14159265358979323846;
constexpr std::size_t WINDOW = 4096;

std::vector<std::int16_t> sound_of(const std::string& text, const MorseSound& sound) {
  MemoryBytes bytes{text};
  TextCheck check = check_text(bytes.input(), sound_timing(sound), EncodingChoice::automatic);
  bytes.position = 0;
  auto stream = std::make_unique<MorseStream>();
  morse_stream_start(*stream, bytes.input(), check.encoding, sound, check.samples, check.groups);
  std::vector<std::int16_t> samples(check.samples);
  std::size_t done = 0;
  while (std::size_t got = morse_stream_fill(*stream, samples.data() + done, samples.size() - done)) done += got;
  samples.resize(done);
  return samples;
}

// The power spectrum of WINDOW samples from `start`, Hann-windowed, by a
// radix-2 FFT: bin k is k * rate / WINDOW Hz.
std::vector<double> spectrum(const std::vector<std::int16_t>& samples, std::size_t start) {
  std::vector<std::complex<double>> x(WINDOW);
  for (std::size_t n = 0; n < WINDOW; ++n) {
    double hann = 0.5 - 0.5 * std::cos(2 * PI * static_cast<double>(n) / WINDOW);
    x[n] = hann * samples[start + n];
  }
  for (std::size_t i = 1, j = 0; i < WINDOW; ++i) {
    std::size_t bit = WINDOW >> 1;
    for (; (j & bit) != 0; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(x[i], x[j]);
  }
  for (std::size_t length = 2; length <= WINDOW; length <<= 1) {
    std::complex<double> turn = std::polar(1.0, -2 * PI / static_cast<double>(length));
    for (std::size_t i = 0; i < WINDOW; i += length) {
      std::complex<double> w = 1;
      for (std::size_t k = 0; k < length / 2; ++k) {
        std::complex<double> a = x[i + k];
        std::complex<double> b = x[i + k + length / 2] * w;
        x[i + k] = a + b;
        x[i + k + length / 2] = a - b;
        w *= turn;
      }
    }
  }
  std::vector<double> power(WINDOW / 2);
  for (std::size_t k = 0; k < WINDOW / 2; ++k) power[k] = std::norm(x[k]);
  return power;
}

// The power between two frequencies.
double band_power(const std::vector<double>& power, double low_hz, double high_hz) {
  double sum = 0;
  for (std::size_t k = 0; k < power.size(); ++k) {
    double hz = static_cast<double>(k) * SAMPLE_RATE / WINDOW;
    if (hz >= low_hz && hz <= high_hz) sum += power[k];
  }
  return sum;
}

void add_to(std::vector<double>& sum, const std::vector<double>& power) {
  for (std::size_t k = 0; k < sum.size(); ++k) sum[k] += power[k];
}

BandSettings settings_with(std::uint32_t seed) {
  BandSettings band = CLEAN_BAND;
  band.seed = seed;
  return band;
}

// Forty dashes at 5 wpm, a word apart: windows inside the dashes hold the
// tone and the noise, windows in the spaces the noise alone.
struct MarksAndSpaces {
  std::vector<double> marks, spaces;
  int mark_windows = 0, space_windows = 0;
};

MarksAndSpaces marks_and_spaces(const MorseSound& sound) {
  std::string text;
  for (int i = 0; i < 40; ++i) text += "T ";
  std::vector<std::int16_t> samples = sound_of(text, sound);
  MorseTiming timing = sound_timing(sound);
  MarksAndSpaces out{std::vector<double>(WINDOW / 2), std::vector<double>(WINDOW / 2)};
  for (std::size_t mark = 0; mark < 40; ++mark) {
    std::size_t start = timing.lead_in + mark * (timing.dash + timing.word_gap);
    for (std::size_t at = start + 2 * std::size_t{timing.edge}; at + WINDOW + timing.edge < start + timing.dash;
         at += WINDOW) {
      add_to(out.marks, spectrum(samples, at));
      ++out.mark_windows;
    }
    std::size_t space = start + timing.dash + 2 * std::size_t{timing.edge};
    for (std::size_t at = space; at + WINDOW < start + timing.dash + timing.word_gap; at += WINDOW) {
      add_to(out.spaces, spectrum(samples, at));
      ++out.space_windows;
    }
  }
  for (double& p : out.marks) p /= out.mark_windows;
  for (double& p : out.spaces) p /= out.space_windows;
  return out;
}

// The tone's power against the noise's in the band, as asked, within 1 dB.
TEST(BandConditions, TheSnrMeasuredInTheBandIsTheOneAsked) {
  for (int snr : {-5, 0, 10, 20}) {
    for (unsigned band_hz : {500u, 250u}) {
      MorseSound sound{SAMPLE_RATE, 5, 5, 600, 6, settings_with(7)};
      sound.band.noise = true;
      sound.band.snr_db = snr;
      sound.band.band_hz = band_hz;
      MarksAndSpaces measured = marks_and_spaces(sound);
      double low = 600.0 - band_hz / 2.0;
      double high = 600.0 + band_hz / 2.0;
      double noise = band_power(measured.spaces, low, high);
      double tone = band_power(measured.marks, low, high) - noise;
      EXPECT_NEAR(10 * std::log10(tone / noise), snr, 1.0) << snr << " dB in " << band_hz << " Hz";
    }
  }
}

// The noise's density at the band's width from the tone, on either side, is
// at least 20 dB below its density at the tone, and 40 dB below it anywhere
// four widths away or more.
TEST(BandConditions, TheBandsEdgesAreDownTwentyDecibelsAtTwiceItsWidth) {
  struct Case {
    unsigned tone_hz, band_hz;
  };
  for (Case c : {Case{600, 250}, Case{600, 500}, Case{1500, 1000}}) {
    MorseSound sound{SAMPLE_RATE, 5, 5, c.tone_hz, 6, settings_with(3)};
    sound.band.noise = true;
    sound.band.band_hz = c.band_hz;
    std::vector<double> spaces = marks_and_spaces(sound).spaces;
    // Densities averaged over 50 Hz.
    auto density = [&](double hz) { return band_power(spaces, hz - 25, hz + 25); };
    double centre = density(c.tone_hz + 40.0) + density(c.tone_hz - 40.0);
    for (double edge : {c.tone_hz - static_cast<double>(c.band_hz), c.tone_hz + static_cast<double>(c.band_hz)}) {
      EXPECT_LE(10 * std::log10(2 * density(edge) / centre), -20) << c.tone_hz << " " << c.band_hz << " " << edge;
    }
    // Far from the band nothing comes back: no image of it anywhere up to
    // half the rate.
    for (double hz = 50; hz + 25 < SAMPLE_RATE / 2.0; hz += 50) {
      if (std::abs(hz - c.tone_hz) < 4.0 * c.band_hz) continue;
      EXPECT_LE(10 * std::log10(2 * density(hz) / centre), -40) << c.tone_hz << " " << c.band_hz << " " << hz;
    }
  }
}

// A steady tone through the fading: the envelope in 10 ms windows swings
// as deep as asked, within 2 dB, and fades at the rate asked, within 25 %.
TEST(BandConditions, TheFadingHasTheDepthAndRateAsked) {
  struct Case {
    unsigned depth_db, rate_hundredths;
    std::uint32_t seconds;
  };
  for (Case c : {Case{10, 20, 100}, Case{20, 100, 40}, Case{30, 5, 400}, Case{3, 200, 20}}) {
    auto band = std::make_unique<BandConditions>();
    BandSettings settings = settings_with(11);
    settings.qsb_db = c.depth_db;
    settings.qsb_rate = c.rate_hundredths;
    band_conditions_start(*band, settings, SAMPLE_RATE, 600, 20000);
    std::vector<double> levels;
    double sum = 0;
    const std::uint32_t piece = SAMPLE_RATE / 100;
    for (std::uint32_t n = 0; n < c.seconds * SAMPLE_RATE; ++n) {
      auto tone = static_cast<std::int32_t>(20000 * std::sin(2 * PI * 600 * n / SAMPLE_RATE));
      double sample = band_conditions_mix(*band, tone);
      sum += sample * sample;
      if ((n + 1) % piece == 0) {
        levels.push_back(10 * std::log10(sum / piece + 1e-9));
        sum = 0;
      }
    }
    auto [lowest, highest] = std::minmax_element(levels.begin(), levels.end());
    EXPECT_NEAR(*highest - *lowest, c.depth_db, 2.0) << c.depth_db;
    // Fades: each fall through the middle of the swing, between a crest and a trough.
    double middle = (*highest + *lowest) / 2;
    double margin = (*highest - *lowest) / 4;
    int fades = 0;
    bool high = true;
    for (double level : levels) {
      if (high && level < middle - margin) {
        ++fades;
        high = false;
      } else if (!high && level > middle + margin) {
        high = true;
      }
    }
    double rate = fades / static_cast<double>(c.seconds);
    EXPECT_NEAR(rate, c.rate_hundredths / 100.0, 0.25 * c.rate_hundredths / 100.0) << c.depth_db;
  }
}

// Each other station's energy stands at its own pitch, well above the band
// between the stations, and every station is heard at some time.
TEST(BandConditions, TheOtherStationsSoundAtTheirPitches) {
  for (std::uint32_t seed : {1u, 2u, 3u}) {
    BandSettings settings = settings_with(seed);
    settings.qrm = 5;
    settings.band_hz = 3000;
    auto band = std::make_unique<BandConditions>();
    band_conditions_start(*band, settings, SAMPLE_RATE, 1000, 20000);
    std::vector<std::int16_t> quiet(std::size_t{40} * SAMPLE_RATE);
    for (std::int16_t& sample : quiet) sample = band_conditions_mix(*band, 0);
    std::vector<double> power(WINDOW / 2);
    for (std::size_t at = 0; at + WINDOW <= quiet.size(); at += WINDOW) add_to(power, spectrum(quiet, at));
    for (int i = 0; i < band->station_count; ++i) {
      double pitch = 1000.0 + band->stations[i].offset_hz;
      double at_pitch = band_power(power, pitch - 10, pitch + 10);
      // 35 Hz off: between the stations' keying sidebands and the next station.
      double beside = std::min(band_power(power, pitch + 25, pitch + 45), band_power(power, pitch - 45, pitch - 25));
      EXPECT_GT(10 * std::log10(at_pitch / beside), 10) << seed << " station " << i << " at " << pitch;
      EXPECT_EQ(station_offset_hz(seed, i), band->stations[i].offset_hz);
      EXPECT_GE(std::abs(band->stations[i].offset_hz), 50);
      EXPECT_LE(std::abs(band->stations[i].offset_hz), 600);
    }
  }
}

// The worst band at full volume and at the default: the sum's peak is the
// tone's alone, never beyond it.
TEST(BandConditions, TheSumNeverGoesPastTheVolumesPeak) {
  for (unsigned volume : {0u, 6u}) {
    for (std::uint32_t seed : {1u, 99u}) {
      MorseSound sound{SAMPLE_RATE, 30, 30, 600, volume, settings_with(seed)};
      BandSettings& band = sound.band;
      band.noise = true;
      band.snr_db = -10;
      band.band_hz = 3000;
      band.qrn = 3;
      band.qrm = 5;
      band.qsb_db = 30;
      band.qsb_rate = 200;
      band.fist_percent = 30;
      auto clean = sound;
      clean.band = CLEAN_BAND;
      std::vector<std::int16_t> alone = sound_of("0000000000", clean);
      std::vector<std::int16_t> mixed = sound_of("0000000000 0000000000 0000000000 0000000000", sound);
      auto peak = [](const std::vector<std::int16_t>& samples) {
        int most = 0;
        for (std::int16_t s : samples) most = std::max(most, std::abs(static_cast<int>(s)));
        return most;
      };
      EXPECT_LE(peak(mixed), peak(alone) + 1) << volume << " " << seed;
      EXPECT_GT(peak(mixed), peak(alone) / 2) << volume << " " << seed;
    }
  }
}

// The noise rises from silence at the sound's start and falls to it at its
// end, over one edge each: neither clicks.
TEST(BandConditions, TheBandStartsAndEndsWithoutAClick) {
  MorseSound sound{SAMPLE_RATE, 20, 20, 600, 6, settings_with(8)};
  sound.band.noise = true;
  sound.band.snr_db = -10;
  sound.band.band_hz = 3000;
  std::vector<std::int16_t> samples = sound_of("E", sound);
  ASSERT_GT(samples.size(), 1000u);
  const std::size_t edge = sound_timing(sound).edge;
  auto loudest = [&](std::size_t from, std::size_t to) {
    int most = 0;
    for (std::size_t n = from; n < to; ++n) most = std::max(most, std::abs(static_cast<int>(samples[n])));
    return most;
  };
  int middle = loudest(edge, samples.size() - edge);
  EXPECT_EQ(samples.front(), 0);
  EXPECT_EQ(samples.back(), 0);
  EXPECT_LT(loudest(0, edge / 8), middle / 20);
  EXPECT_LT(loudest(samples.size() - edge / 8, samples.size()), middle / 20);
}

// The same seed makes the same samples, another seed others.
TEST(BandConditions, TheSeedMakesTheSound) {
  MorseSound sound{SAMPLE_RATE, 25, 25, 650, 10, settings_with(4711)};
  sound.band.noise = true;
  sound.band.snr_db = 3;
  sound.band.qsb_db = 12;
  sound.band.qrn = 2;
  sound.band.qrm = 3;
  sound.band.fist_percent = 15;
  const std::string text = "CQ DE I1ABC";
  std::vector<std::int16_t> first = sound_of(text, sound);
  EXPECT_EQ(sound_of(text, sound), first);
  MorseSound other = sound;
  other.band.seed = 4712;
  EXPECT_NE(sound_of(text, other), first);
  // Pinned, as the Windows build's run of this test must give it too.
  std::uint64_t hash = 14695981039346656037ull;
  for (std::int16_t sample : first) hash = (hash ^ static_cast<std::uint16_t>(sample)) * 1099511628211ull;
  EXPECT_EQ(hash, 14651228555930518428ull);
}

}  // namespace
}  // namespace dorva
