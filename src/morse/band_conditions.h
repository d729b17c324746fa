// The band as a receiver hears it around the wanted signal: white noise,
// static crashes and clicks and other stations, all through the receiver's
// band filter centred on the tone; the wanted signal fading; and a limiter
// that keeps the sum's peak at the level the tone alone would have.
//
// The unwanted sound is made at baseband, as two quadrature signals: each
// passes a fourth-order Butterworth low-pass of half the band's width, then
// both are drawn up from a slow rate and mixed up to the tone. So the band is centred on the tone exactly,
// and a station 300 Hz off lies where it would on a real receiver. Every
// sample is made with integers; the few doubles are the filter's
// coefficients and gains, worked out once at the start from plain arithmetic
// (the sine of tone_shape, no C library function but sqrt, which rounds
// exactly everywhere), so one seed gives the same bytes on every system.
#pragma once

#include <cstdint>

#include "services/seeded_random.h"

namespace dorva {

struct BandSettings {
  bool noise;              // an SNR is asked for
  int snr_db;              // -10 to 30: the tone's power against the noise's in the band
  unsigned band_hz;        // the receiver's band, 250 to 3000
  unsigned qsb_db;         // the fading's depth, 0 to 30
  unsigned qsb_rate;       // fades a second, in hundredths: 5 to 200
  unsigned qrn;            // static, 0 to 3
  unsigned qrm;            // other stations, 0 to 5
  unsigned fist_percent;   // how far each length strays, 0 to 30
  unsigned weight_tenths;  // a dash in tenths of a dot, 25 to 45
  std::uint32_t seed;
};

inline constexpr BandSettings CLEAN_BAND{false, 0, 500, 0, 20, 0, 0, 0, 30, 0};

// Whether the seed matters: some condition draws random numbers.
bool band_is_random(const BandSettings& settings);

// Whether anything is mixed with the tone (noise, fading, static, stations).
bool band_is_mixed(const BandSettings& settings);

inline constexpr int MAX_STATIONS = 5;
inline constexpr int OSCILLATOR_BITS = 12;
inline constexpr int OSCILLATOR_SIZE = 1 << OSCILLATOR_BITS;

// Another station: a text of its own at its own speed and pitch, sent in
// overs with silences between them.
struct Station {
  SeededRandom random;
  std::uint32_t phase;
  std::uint32_t step;      // its offset from the tone, as a phase step (negative below it)
  int offset_hz;           // the same, in Hz
  unsigned wpm;            // 15 to 40
  std::int64_t amplitude;  // its peak, in the mix's units
  std::uint32_t dot;       // samples of a dot
  char word[8];            // the word being sent, 0-ended
  int word_at;             // its next character
  const char* elements;    // the sign's elements still to come
  bool key_down;           // an element is being sent
  std::uint32_t left;      // samples of the element or space still to come
  std::int32_t envelope;   // 0 to STATION_RAMP, following the key
  int words_left;          // words of the over still to come
};

// A burst of static: a crash, or a click, which is a very short crash.
struct Burst {
  SeededRandom random;
  bool click;
  std::int64_t share;     // this burst's strength, in hundredths of the tone's amplitude
  std::int64_t envelope;  // 0 to 1 << 30, the share aside
  std::int64_t decay;     // the envelope's factor per sample, in 1 << 30
  std::uint32_t rise;     // samples of the rise
  std::uint32_t rise_left;
  std::uint32_t wait;       // samples to the next burst
  std::uint32_t mean_wait;  // the mean of the waits; 0 for no bursts
};

struct BandConditions {
  BandSettings settings;
  unsigned sample_rate;
  bool mixed;
  std::int32_t oscillator[OSCILLATOR_SIZE];  // one period of sine, in 1 << 15
  std::uint32_t centre_phase, centre_step;
  std::int64_t filter_f, filter_q[2];  // the two sections' coefficients, in 1 << 24
  std::int64_t low[2][2], band[2][2];  // their state: [in-phase, quadrature][section]
  SeededRandom noise_random;
  std::int64_t noise_gain;  // white noise to the mix's units, in 1 << 16
  std::int64_t tone_gain;   // the tone's share of the peak, in 1 << 16
  // The fading: from one level to the next along a smooth curve.
  SeededRandom fading_random;
  std::int32_t fade_from, fade_to;  // attenuations in sixteenths of a dB
  std::uint32_t fade_length, fade_position;
  std::uint64_t fade_step;   // 2^32 / fade_length
  bool fade_deep;            // fade_to is a trough
  std::int32_t attenuation;  // the attenuation now, in sixteenths of a dB
  Burst crashes, clicks;
  std::int64_t burst_unit;  // white noise to the tone's amplitude in the band, in 1 << 16
  Station stations[MAX_STATIONS];
  int station_count;
  // The unwanted sound at the slow rate, the full one shifted down by
  // slow_shift, drawn up in lines: where the line is (shifted up by
  // slow_shift), its step a sample, and the samples left on it.
  int slow_shift;
  unsigned slow_rate;
  std::uint32_t slow_left;
  std::int64_t in_phase_at, in_phase_step;
  std::int64_t quadrature_at, quadrature_step;
  std::int64_t gain;          // the tone's gain through the fading, in 1 << 16
  std::int32_t peak;          // the sum never goes beyond it
  std::int64_t limiter_gain;  // in 1 << 16
};

// Starts the conditions for a tone of `tone_hz` whose peak alone would be
// `peak` (the volume's), at `sample_rate`.
void band_conditions_start(BandConditions& band, const BandSettings& settings, unsigned sample_rate, unsigned tone_hz,
                           std::int32_t peak);

// The sample heard for the tone's clean sample `tone` (at the full peak).
std::int16_t band_conditions_mix(BandConditions& band, std::int32_t tone);

// The offset from the tone of another station of `seed`, 50 to 600 Hz
// above or below it; `index` from 0 to MAX_STATIONS - 1.
int station_offset_hz(std::uint32_t seed, int index);

// The gain of a power of ten: 10^(-sixteenths / 320), the amplitude of an
// attenuation in sixteenths of a dB, in 1 << 16; up to 60 dB.
std::int64_t attenuation_gain(std::int32_t sixteenths);

}  // namespace dorva
