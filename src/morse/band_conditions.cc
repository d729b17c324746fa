#include "morse/band_conditions.h"

#include <array>
#include <cmath>

#include "morse/morse_code.h"
#include "morse/tone_shape.h"

namespace dorva {
namespace {

constexpr int FILTER_BITS = 24;
constexpr int MIX_BITS = 8;  // the mix's units: 1/256 of a sample's step
constexpr int STATION_RAMP_BITS = 8;
constexpr std::int32_t STATION_RAMP = 1 << STATION_RAMP_BITS;  // 256 samples at the full rate
// The slow rate at which the unwanted sound is made is the rate over 1, 2,
// 4 or 8, the most that keeps it at eight times the band or more, where the
// filter keeps its shape.
constexpr int MAX_SLOW_SHIFT = 3;
constexpr std::int32_t MAX_SIXTEENTHS = 60 * 16;

// The filter's two sections, as a Chamberlin state-variable low-pass each:
// its coefficient f = 2 sin(pi fc / rate), its damping q (the Butterworth
// pair's 2 cos(pi/8) and 2 cos(3 pi/8)).
struct FilterDesign {
  double f;
  double q[2];
};

FilterDesign filter_design(unsigned sample_rate, unsigned cutoff_hz) {
  FilterDesign design{};
  design.f = 2 * sine_of_fraction(cutoff_hz, 2ull * sample_rate);
  design.q[0] = 2 * sine_of_fraction(5, 16);
  design.q[1] = 2 * sine_of_fraction(1, 16);
  return design;
}

// The power gain of the filter at `numerator / denominator` of the rate.
double filter_power(const FilterDesign& design, std::uint64_t numerator, std::uint64_t denominator) {
  double c1 = sine_of_fraction(4 * numerator + denominator, 4 * denominator);
  double s1 = sine_of_fraction(numerator, denominator);
  double c2 = sine_of_fraction(8 * numerator + denominator, 4 * denominator);
  double s2 = sine_of_fraction(2 * numerator, denominator);
  double power = 1;
  for (double q : design.q) {
    double a1 = -(2 - design.f * design.f - design.f * q);
    double a2 = 1 - design.f * q;
    double re = 1 + a1 * c1 + a2 * c2;
    double im = a1 * s1 + a2 * s2;
    double f2 = design.f * design.f;
    power *= f2 * f2 / (re * re + im * im);
  }
  return power;
}

// The noise's power through the filter for white noise of power 1, over the
// whole spectrum and within the band (below the cutoff, at baseband).
struct FilterPowers {
  double whole;
  double band;
};

FilterPowers filter_powers(const FilterDesign& design, unsigned sample_rate, unsigned cutoff_hz) {
  // Bins of 5 Hz up to half the rate, each taken at its middle.
  const std::uint64_t bins = sample_rate / 10;
  FilterPowers powers{0, 0};
  for (std::uint64_t i = 0; i < bins; ++i) {
    double power = filter_power(design, 2 * i + 1, 4 * bins);
    powers.whole += power;
    if (10 * i + 5 < 2ull * cutoff_hz) powers.band += power;
  }
  powers.whole /= static_cast<double>(bins);
  powers.band /= static_cast<double>(bins);
  return powers;
}

// A value that is never negative to the nearest whole number, a half up.
std::int64_t nearest(double value) {
  // NOLINTNEXTLINE(bugprone-incorrect-roundings)
  return static_cast<std::int64_t>(value + 0.5);
}

std::int64_t fixed_coefficient(double value) {
  return nearest(value * static_cast<double>(std::int64_t{1} << FILTER_BITS));
}

// 10^(n/10), n whole.
double power_of_decibels(int decibels) {
  double value = 1;
  for (int i = 0; i < decibels; ++i) value *= 1.2589254117941673;
  for (int i = 0; i > decibels; --i) value /= 1.2589254117941673;
  return value;
}

// White noise: two 16-bit uniform draws added, within +-2^16, two samples
// from one draw of the generator; its standard deviation is 2^16 / sqrt(6).
// Through the narrow band it is as normal as any other.
constexpr double WHITE_DEVIATION = 26754.95996;

void white_pair(SeededRandom& random, std::int64_t& first, std::int64_t& second) {
  std::uint64_t bits = random_next(random);
  auto part = [bits](int i) { return static_cast<std::int64_t>((bits >> (16 * i)) & 0xFFFF) - 32768; };
  first = part(0) + part(1);
  second = part(2) + part(3);
}

// One step of a section.
std::int64_t section_step(std::int64_t& low, std::int64_t& band, std::int64_t in, std::int64_t f, std::int64_t q) {
  low += (f * band) >> FILTER_BITS;
  std::int64_t high = in - low - ((q * band) >> FILTER_BITS);
  band += (f * high) >> FILTER_BITS;
  return low;
}

std::int64_t filter_step(BandConditions& band, int channel, std::int64_t in) {
  std::int64_t out = section_step(band.low[channel][0], band.band[channel][0], in, band.filter_f, band.filter_q[0]);
  return section_step(band.low[channel][1], band.band[channel][1], out, band.filter_f, band.filter_q[1]);
}

std::int32_t sine_at(const BandConditions& band, std::uint32_t phase) {
  return band.oscillator[phase >> (32 - OSCILLATOR_BITS)];
}

std::int32_t cosine_at(const BandConditions& band, std::uint32_t phase) {
  return sine_at(band, phase + (std::uint32_t{1} << 30));
}

std::uint32_t phase_step(unsigned sample_rate, int hz) {
  std::uint64_t magnitude = ((std::uint64_t(hz < 0 ? -hz : hz) << 32) + sample_rate / 2) / sample_rate;
  auto step = static_cast<std::uint32_t>(magnitude);
  return hz < 0 ? 0u - step : step;
}

// The fading: each stretch runs from a crest near the full signal to a trough
// near the depth, or back, over half a period give or take a quarter.
void next_fade(BandConditions& band, unsigned sample_rate) {
  const BandSettings& settings = band.settings;
  std::int32_t depth = static_cast<std::int32_t>(settings.qsb_db) * 16;
  band.fade_from = band.fade_to;
  band.fade_deep = !band.fade_deep;
  std::int32_t share = random_between(band.fading_random, 0, 7);
  band.fade_to = band.fade_deep ? depth - depth * share / 100 : depth * share / 100;
  std::uint64_t half = 50ull * sample_rate / settings.qsb_rate;
  band.fade_length = static_cast<std::uint32_t>(half * random_between(band.fading_random, 75, 125) / 100);
  if (band.fade_length == 0) band.fade_length = 1;
  band.fade_position = 0;
  band.fade_step = (std::uint64_t{1} << 32) / band.fade_length;
}

void fading_step(BandConditions& band, unsigned sample_rate) {
  if (band.fade_position == band.fade_length) next_fade(band, sample_rate);
  // The smooth step 3t^2 - 2t^3, t in 1 << 16.
  auto t = static_cast<std::int64_t>((band.fade_position * band.fade_step) >> 16);
  std::int64_t smooth = (t * t >> 16) * ((3 << 16) - 2 * t) >> 16;
  band.attenuation = band.fade_from + static_cast<std::int32_t>(((band.fade_to - band.fade_from) * smooth) >> 16);
  ++band.fade_position;
}

// Common words of the air, and groups, for the other stations' overs.
constexpr const char* STATION_WORDS[] = {"CQ",  "DE", "TEST", "UR",   "RST", "5NN", "599", "73", "TU",
                                         "QRZ", "OP", "QTH",  "NAME", "RIG", "ANT", "WX",  "HR", "FB",
                                         "OM",  "GE", "TNX",  "PSE",  "K",   "BK",  "R",   "ES", "QSL"};
constexpr char GROUP_SIGNS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

void next_station_word(Station& station) {
  std::uint32_t kind = random_below(station.random, 3);
  if (kind == 0) {
    const char* word = STATION_WORDS[random_below(station.random, sizeof STATION_WORDS / sizeof STATION_WORDS[0])];
    int i = 0;
    for (; word[i] != '\0'; ++i) station.word[i] = word[i];
    station.word[i] = '\0';
  } else {
    int length = random_between(station.random, 3, 6);
    for (int i = 0; i < length; ++i)
      station.word[i] = GROUP_SIGNS[random_below(station.random, sizeof GROUP_SIGNS - 1)];
    station.word[length] = '\0';
  }
  station.word_at = 0;
}

// The station's next element or space, once the last has ended.
void station_next(Station& station, unsigned sample_rate) {
  std::uint32_t dot = station.dot;
  if (station.key_down) {
    station.key_down = false;
    if (*station.elements != '\0') {
      station.left = dot;
    } else if (station.word[station.word_at] != '\0') {
      station.left = 3 * dot;
    } else if (station.words_left > 0) {
      station.left = 7 * dot;
    } else {
      // The over ends: silence for one to eight seconds.
      station.left = sample_rate * static_cast<std::uint32_t>(random_between(station.random, 1, 8));
    }
    return;
  }
  if (station.elements == nullptr || *station.elements == '\0') {
    if (station.word[station.word_at] == '\0') {
      if (station.words_left == 0) station.words_left = random_between(station.random, 3, 8);
      next_station_word(station);
      --station.words_left;
    }
    station.elements = morse_code(static_cast<unsigned char>(station.word[station.word_at++]));
  }
  station.key_down = true;
  station.left = (*station.elements++ == '-' ? 3 : 1) * dot;
}

// A station's pitch comes first from its numbers, so that it can be told
// without the station.
int draw_offset(SeededRandom& random) {
  int magnitude = random_between(random, 50, 600);
  return random_below(random, 2) == 0 ? -magnitude : magnitude;
}

SeededRandom station_random(std::uint32_t seed, int index) {
  return random_stream(seed, 10 + static_cast<std::uint32_t>(index));
}

void start_station(BandConditions& band, Station& station, int index, unsigned sample_rate, std::int64_t amplitude) {
  station.random = station_random(band.settings.seed, index);
  station.offset_hz = draw_offset(station.random);
  station.step = phase_step(sample_rate, station.offset_hz);
  station.phase = static_cast<std::uint32_t>(random_next(station.random));
  station.wpm = static_cast<unsigned>(random_between(station.random, 15, 40));
  station.dot = (sample_rate * 12 + 5 * station.wpm) / (10 * station.wpm);
  // From 12 dB below the wanted signal to as strong as it.
  station.amplitude = amplitude * attenuation_gain(random_between(station.random, 0, 12 * 16)) >> 16;
  station.word[0] = '\0';
  station.word_at = 0;
  station.elements = nullptr;
  station.key_down = false;
  station.envelope = 0;
  station.words_left = 0;
  // The first over starts within the first five seconds.
  station.left = random_below(station.random, 5 * sample_rate) + 1;
}

void station_step(Station& station, std::int64_t& in_phase, std::int64_t& quadrature, const BandConditions& band,
                  unsigned sample_rate) {
  if (station.left == 0) station_next(station, sample_rate);
  --station.left;
  // The ramp takes the same time at any of the slow rates.
  const std::int32_t ramp_step = std::int32_t{1} << band.slow_shift;
  if (station.key_down && station.envelope < STATION_RAMP) station.envelope += ramp_step;
  if (!station.key_down && station.envelope > 0) station.envelope -= ramp_step;
  if (station.envelope == 0) return;
  station.phase += station.step;
  std::int64_t level = (station.amplitude * station.envelope) >> STATION_RAMP_BITS;
  in_phase += (level * cosine_at(band, station.phase)) >> 15;
  quadrature += (level * sine_at(band, station.phase)) >> 15;
}

void start_burst(Burst& burst, const BandSettings& settings, bool click, unsigned sample_rate) {
  burst.random = random_stream(settings.seed, click ? 3 : 2);
  burst.click = click;
  burst.share = 0;
  burst.envelope = 0;
  burst.decay = 0;
  burst.rise = 1;
  burst.rise_left = 0;
  // Crashes every 4, 2 or 1.3 seconds on the average; clicks five times as often.
  unsigned level = settings.qrn;
  burst.mean_wait = level == 0 ? 0 : (click ? 4 * sample_rate / (5 * level) : 4 * sample_rate / level);
  burst.wait = level == 0 ? 0 : random_below(burst.random, 2 * burst.mean_wait) + 1;
}

// A new burst: a crash of 20 to 200 ms rising over 2 ms, or a click of 1 to
// 3 ms at once, from half to one and a half times the level's strength (a
// click twice that), all as the decay's time constant.
void burst_begin(Burst& burst, unsigned level, unsigned sample_rate) {
  std::uint32_t milliseconds = burst.click ? static_cast<std::uint32_t>(random_between(burst.random, 1, 3))
                                           : static_cast<std::uint32_t>(random_between(burst.random, 20, 200));
  std::uint32_t samples = sample_rate * milliseconds / 1000;
  burst.decay = (std::int64_t{1} << 30) - (std::int64_t{1} << 30) / samples;
  burst.share = random_between(burst.random, 50, 150) * static_cast<std::int64_t>(level) * (burst.click ? 2 : 1);
  burst.rise = burst.click ? 1 : sample_rate / 500;
  burst.rise_left = burst.rise;
  burst.wait = random_below(burst.random, 2 * burst.mean_wait) + 1;
}

// The burst's noise for one sample, in the mix's units, for the in-phase
// channel (returned) and the quadrature one (added); `unit` as burst_unit.
std::int64_t burst_step(Burst& burst, unsigned level, unsigned sample_rate, std::int64_t unit,
                        std::int64_t& quadrature) {
  if (burst.mean_wait == 0) return 0;
  if (--burst.wait == 0) burst_begin(burst, level, sample_rate);
  if (burst.rise_left > 0) {
    --burst.rise_left;
    burst.envelope = (std::int64_t{1} << 30) * (burst.rise - burst.rise_left) / burst.rise;
  } else {
    burst.envelope = (burst.envelope * burst.decay) >> 30;
  }
  if (burst.envelope == 0) return 0;
  std::int64_t noise[2];
  white_pair(burst.random, noise[0], noise[1]);
  // The envelope's 20 top bits are enough, and keep the product in range.
  std::int64_t envelope = burst.envelope >> 10;
  quadrature += ((noise[1] * unit >> 16) * burst.share / 100 * envelope) >> 20;
  return ((noise[0] * unit >> 16) * burst.share / 100 * envelope) >> 20;
}

std::int16_t limit(BandConditions& band, std::int64_t sum) {
  std::int64_t magnitude = sum < 0 ? -sum : sum;
  std::int64_t out = (magnitude * band.limiter_gain) >> 16;
  if (out > band.peak) {
    band.limiter_gain = (std::int64_t{band.peak} << 16) / magnitude;
    out = (magnitude * band.limiter_gain) >> 16;
  }
  // Back to full gain over about 40 ms.
  band.limiter_gain += ((std::int64_t{1} << 16) - band.limiter_gain) >> 11;
  return static_cast<std::int16_t>(sum < 0 ? -out : out);
}

}  // namespace

bool band_is_random(const BandSettings& settings) { return band_is_mixed(settings) || settings.fist_percent > 0; }

bool band_is_mixed(const BandSettings& settings) {
  return settings.noise || settings.qsb_db > 0 || settings.qrn > 0 || settings.qrm > 0;
}

int station_offset_hz(std::uint32_t seed, int index) {
  SeededRandom random = station_random(seed, index);
  return draw_offset(random);
}

std::int64_t attenuation_gain(std::int32_t sixteenths) {
  static const std::array<std::int64_t, MAX_SIXTEENTHS + 1> table = [] {
    std::array<std::int64_t, MAX_SIXTEENTHS + 1> gains{};
    double gain = 65536;
    for (auto& entry : gains) {
      entry = nearest(gain);
      gain *= 0.9928302477768374;  // 10^(-1/320)
    }
    return gains;
  }();
  if (sixteenths < 0) sixteenths = 0;
  if (sixteenths > MAX_SIXTEENTHS) sixteenths = MAX_SIXTEENTHS;
  return table[static_cast<std::size_t>(sixteenths)];
}

void band_conditions_start(BandConditions& band, const BandSettings& settings, unsigned sample_rate, unsigned tone_hz,
                           std::int32_t peak) {
  band.settings = settings;
  band.sample_rate = sample_rate;
  band.mixed = band_is_mixed(settings);
  if (!band.mixed) return;
  for (std::uint32_t k = 0; k < OSCILLATOR_SIZE; ++k) {
    double value = sine_of_fraction(k, OSCILLATOR_SIZE) * 32767;
    band.oscillator[k] = static_cast<std::int32_t>(value >= 0 ? value + 0.5 : value - 0.5);
  }
  band.centre_phase = 0;
  band.centre_step = phase_step(sample_rate, static_cast<int>(tone_hz));
  // The unwanted sound lies within the band, at most 3 kHz wide around the
  // tone, so at baseband it is made at a slow rate and drawn up to the full
  // one in straight lines: the noise, the static, the stations, their
  // filter and the fading cost an eighth as much, and the lines' images sit
  // around multiples of the slow rate, where they are 25 dB down or more.
  band.slow_shift = 0;
  while (band.slow_shift < MAX_SLOW_SHIFT && sample_rate % (2u << band.slow_shift) == 0 &&
         sample_rate / (2u << band.slow_shift) >= 8 * settings.band_hz)
    ++band.slow_shift;
  const unsigned slow_rate = sample_rate >> band.slow_shift;
  band.slow_rate = slow_rate;
  band.slow_left = 0;
  band.in_phase_at = band.in_phase_step = 0;
  band.quadrature_at = band.quadrature_step = 0;
  unsigned cutoff = settings.band_hz / 2;
  FilterDesign design = filter_design(slow_rate, cutoff);
  FilterPowers powers = filter_powers(design, slow_rate, cutoff);
  band.filter_f = fixed_coefficient(design.f);
  band.filter_q[0] = fixed_coefficient(design.q[0]);
  band.filter_q[1] = fixed_coefficient(design.q[1]);
  for (auto& channel : band.low)
    for (auto& value : channel) value = 0;
  for (auto& channel : band.band)
    for (auto& value : channel) value = 0;

  // The headroom: the tone, the noise's peaks (four deviations) and the
  // stations as the filter passes them share the peak.
  double ratio = settings.noise ? power_of_decibels(settings.snr_db) : 0;
  // The noise's deviation over the whole band, for a tone of amplitude 1.
  double noise_deviation = settings.noise ? std::sqrt(powers.whole / (2 * ratio * powers.band)) : 0;
  band.station_count = static_cast<int>(settings.qrm);
  double shares = 1 + 4 * noise_deviation;
  for (int i = 0; i < band.station_count; ++i) {
    start_station(band, band.stations[i], i, slow_rate, std::int64_t{1} << 16);
    int offset = band.stations[i].offset_hz < 0 ? -band.stations[i].offset_hz : band.stations[i].offset_hz;
    double passed = std::sqrt(filter_power(design, 2ull * static_cast<unsigned>(offset), 2ull * slow_rate));
    shares += static_cast<double>(band.stations[i].amplitude) / 65536 * passed;
  }
  band.tone_gain = nearest(65536 / shares);
  double tone_amplitude = static_cast<double>(peak) / shares;  // in sample steps
  double mix_amplitude = tone_amplitude * (1 << MIX_BITS);
  for (int i = 0; i < band.station_count; ++i) {
    band.stations[i].amplitude = nearest(static_cast<double>(band.stations[i].amplitude) / 65536 * mix_amplitude);
  }
  // The white noise's deviation before the filter, so that the band holds
  // the tone's power over the ratio.
  band.noise_random = random_stream(settings.seed, 1);
  band.noise_gain =
      settings.noise ? nearest(mix_amplitude / std::sqrt(2 * ratio * powers.band) / WHITE_DEVIATION * 65536) : 0;
  // A burst of strength 1 has the tone's power in the band.
  band.burst_unit = nearest(mix_amplitude / std::sqrt(2 * powers.band) / WHITE_DEVIATION * 65536);
  start_burst(band.crashes, settings, false, slow_rate);
  start_burst(band.clicks, settings, true, slow_rate);
  band.fading_random = random_stream(settings.seed, 5);
  band.fade_to = 0;
  band.fade_deep = false;
  band.fade_length = 0;
  band.fade_position = 0;
  band.attenuation = 0;
  if (settings.qsb_db > 0) next_fade(band, slow_rate);
  band.gain = band.tone_gain;
  band.peak = peak;
  band.limiter_gain = std::int64_t{1} << 16;
}

namespace {

// One sample of the unwanted sound at the slow rate; the next line to draw
// up to it, and the tone's gain through the fading until the next.
void slow_step(BandConditions& band) {
  const unsigned rate = band.slow_rate;
  std::int64_t in_phase = 0;
  std::int64_t quadrature = 0;
  if (band.noise_gain != 0) {
    std::int64_t first = 0;
    std::int64_t second = 0;
    white_pair(band.noise_random, first, second);
    in_phase += (first * band.noise_gain) >> 16;
    quadrature += (second * band.noise_gain) >> 16;
  }
  for (Burst* burst : {&band.crashes, &band.clicks}) {
    if (burst->mean_wait != 0) in_phase += burst_step(*burst, band.settings.qrn, rate, band.burst_unit, quadrature);
  }
  for (int i = 0; i < band.station_count; ++i) station_step(band.stations[i], in_phase, quadrature, band, rate);
  if (band.settings.qsb_db > 0) {
    fading_step(band, rate);
    band.gain = band.tone_gain * attenuation_gain(band.attenuation) >> 16;
  }
  in_phase = filter_step(band, 0, in_phase);
  quadrature = filter_step(band, 1, quadrature);
  // From where the last line ended to the new sample, in 1 << slow_shift
  // steps; the line's position is kept shifted up so that it lands exactly.
  const int shift = band.slow_shift;
  band.in_phase_step = in_phase - (band.in_phase_at >> shift);
  band.quadrature_step = quadrature - (band.quadrature_at >> shift);
  band.slow_left = 1u << shift;
}

}  // namespace

std::int16_t band_conditions_mix(BandConditions& band, std::int32_t tone) {
  if (band.slow_left == 0) slow_step(band);
  --band.slow_left;
  band.in_phase_at += band.in_phase_step;
  band.quadrature_at += band.quadrature_step;
  const std::int64_t in_phase = band.in_phase_at >> band.slow_shift;
  const std::int64_t quadrature = band.quadrature_at >> band.slow_shift;
  std::int64_t sum = (std::int64_t{tone} * band.gain) >> (16 - MIX_BITS);
  std::int64_t noise =
      (in_phase * cosine_at(band, band.centre_phase) - quadrature * sine_at(band, band.centre_phase)) >> 15;
  band.centre_phase += band.centre_step;
  sum += noise;
  return limit(band, (sum + (1 << (MIX_BITS - 1))) >> MIX_BITS);
}

}  // namespace dorva
