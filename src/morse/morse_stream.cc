#include "morse/morse_stream.h"

#include <algorithm>

namespace dorva {
namespace {

// Where a sign's tones end, when it starts at `start`.
std::uint64_t tones_end(const MorseStream& stream, const char* code, std::uint64_t start) {
  const MorseTiming& timing = stream.timing;
  std::uint64_t end = start + stream.shape.edge_length;
  for (const char* element = code; *element != '\0'; ++element) {
    end += *element == '-' ? timing.dash : timing.dot;
    if (element[1] != '\0') end += timing.dot;
  }
  return end;
}

void remember(MorseStream& stream, const SentSign& sign) {
  if (stream.recent_count == RECENT_SIGNS) {
    for (int i = 1; i < RECENT_SIGNS; ++i) stream.recent[i - 1] = stream.recent[i];
    --stream.recent_count;
  }
  stream.recent[stream.recent_count++] = sign;
}

// The next sign: one to be sent again, else the text's next; false at its end.
bool start_sign(MorseStream& stream) {
  SentSign sign{};
  if (stream.again_next < stream.again_count) {
    sign = stream.again[stream.again_next++];
  } else {
    SignRead read = read_sign(stream.signs);
    if (read.kind != SignKind::sign) return false;
    sign.code = read.code;
    sign.word_ends = read.word_ends;
    sign.is_group = read.is_group;
  }
  sign.start = stream.segment_start;
  sign.tones_end = tones_end(stream, sign.code, sign.start);
  sign.groups_before = stream.progress.groups_done;
  remember(stream, sign);
  stream.elements = sign.code;
  stream.word_ends = sign.word_ends;
  stream.is_group = sign.is_group;
  return true;
}

// A length as a hand keys it: up to the fist's share longer or shorter, the
// strays kept within a dot of the nominal lengths so that the speed holds.
std::uint32_t keyed_length(MorseStream& stream, std::uint32_t nominal) {
  unsigned percent = stream.sound.band.fist_percent;
  if (percent == 0) return nominal;
  auto spread = static_cast<std::int32_t>(std::uint64_t{nominal} * percent / 100);
  std::int64_t change = random_between(stream.fist_random, -spread, spread);
  std::int64_t bound = stream.timing.dot;
  if ((stream.fist_drift > bound && change > 0) || (stream.fist_drift < -bound && change < 0)) change = -change;
  stream.fist_drift += change;
  return static_cast<std::uint32_t>(nominal + change);
}

// Moves to the next element; false at the end of the text.
bool next_segment(MorseStream& stream) {
  stream.segment_start += stream.length;
  if ((stream.elements == nullptr || *stream.elements == '\0') && !start_sign(stream)) return false;
  const MorseTiming& timing = stream.timing;
  char element = *stream.elements++;
  bool last = *stream.elements == '\0';
  stream.tone = true;
  stream.on = keyed_length(stream, element == '-' ? timing.dash : timing.dot);
  std::uint32_t gap = keyed_length(stream, !last ? timing.dot : (stream.word_ends ? timing.word_gap : timing.sign_gap));
  stream.length = stream.on + gap;
  stream.position = 0;
  stream.phase = 0;
  stream.ends_group = last && stream.word_ends && stream.is_group;
  stream.group_counted = false;
  return true;
}

void advance_phase(MorseStream& stream) {
  stream.phase += stream.shape.step;
  // One subtraction is enough as long as step is not above period.
  if (stream.phase >= stream.shape.period) stream.phase -= stream.shape.period;
}

// The envelope at a place in an element.
std::int64_t level_at(const MorseStream& stream, std::uint32_t position) {
  const ToneShape& shape = stream.shape;
  std::uint32_t edge = shape.edge_length;
  if (position < edge) return shape.edge[position];
  if (position < stream.on) return SHAPE_ONE;
  // The rise mirrored: with on 480 and an edge of 40, position 480 reads edge[40] and 519 reads
  // edge[1]. The table therefore needs edge_length + 1 entries.
  if (position < stream.on + edge) return shape.edge[edge - (position - stream.on)];
  return 0;
}

// Samples of the segment up to `end` (at most its tone's end), on the tone.
void fill_tone(MorseStream& stream, std::int16_t* out, std::uint32_t end) {
  const ToneShape& shape = stream.shape;
  std::uint32_t edge = shape.edge_length;
  std::uint32_t position = stream.position;
  // The middle of an element is at full height: no envelope to apply.
  std::uint32_t flat_end = std::min(end, stream.on);
  while (position < end) {
    if (position >= edge && position < flat_end) {
      *out++ = tone_sample(shape, stream.phase, SHAPE_ONE);
    } else {
      *out++ = tone_sample(shape, stream.phase, level_at(stream, position));
    }
    advance_phase(stream);
    ++position;
  }
  stream.position = position;
}

// One sample as the sound fades out; ends the stream at the fade's end.
std::int16_t fading_sample(MorseStream& stream) {
  // The lead-in has no tone, yet a fade begun there still counts down and ends the stream.
  std::int64_t level = stream.tone ? level_at(stream, stream.position) : 0;
  // The shift brings the product of two levels back to the scale of one.
  level = (level * stream.shape.edge[stream.fade_left]) >> SHAPE_BITS;
  std::int16_t sample = tone_sample(stream.shape, stream.phase, level);
  advance_phase(stream);
  // Keeps the segment moving, so a fade that reaches its end goes on into the next one.
  ++stream.position;
  if (--stream.fade_left == 0) stream.ended = true;
  return sample;
}

std::size_t fill_context(void* context, std::int16_t* out, std::size_t capacity) {
  return morse_stream_fill(*static_cast<MorseStream*>(context), out, capacity);
}

void fade_context(void* context) { morse_stream_fade_out(*static_cast<MorseStream*>(context)); }

void go_back_context(void* context, std::uint64_t heard) {
  morse_stream_go_back(*static_cast<MorseStream*>(context), heard);
}

PlayProgress progress_context(const void* context) { return static_cast<const MorseStream*>(context)->progress; }

// The conditions over the samples just made, from `first`; `fade_left` is
// the stream's fade as it stood before them, when it was fading.
void mix_band(MorseStream& stream, std::int16_t* out, std::size_t count, bool fading, std::uint32_t fade_left) {
  const std::int32_t* edge = stream.shape.edge;
  const std::uint32_t edge_length = stream.shape.edge_length;
  const std::uint64_t total = stream.progress.samples_total;
  for (std::size_t i = 0; i < count; ++i) {
    std::int64_t sample = band_conditions_mix(stream.band, out[i]);
    // A fade takes the whole band down with the tone.
    if (fading) sample = (sample * edge[fade_left > i ? fade_left - i : 0]) >> SHAPE_BITS;
    // The band rises over the first edge of the sound and falls over its
    // last, so that the noise neither starts nor stops with a click.
    std::uint64_t at = stream.progress.samples_done + i;
    std::uint64_t to_end = at < total ? total - 1 - at : 0;
    if (at < edge_length) sample = (sample * edge[at]) >> SHAPE_BITS;
    if (to_end < edge_length) sample = (sample * edge[to_end]) >> SHAPE_BITS;
    out[i] = static_cast<std::int16_t>(sample);
  }
}

}  // namespace

MorseTiming sound_timing(const MorseSound& sound) {
  MorseTiming timing = morse_timing(sound.sample_rate, sound.wpm, sound.effective_wpm);
  weigh_timing(timing, sound.band.weight_tenths);
  return timing;
}

void morse_stream_start(MorseStream& stream, ByteInput input, TextEncoding encoding, const MorseSound& sound,
                        std::uint64_t samples, std::uint32_t groups) {
  sign_reader_start(stream.signs, input, encoding);
  stream.sound = sound;
  stream.timing = sound_timing(sound);
  make_tone_shape(stream.shape, sound.sample_rate, sound.tone_hz, stream.timing.edge, sound.volume_db);
  band_conditions_start(stream.band, sound.band, sound.sample_rate, sound.tone_hz, stream.shape.amplitude);
  stream.fist_random = random_stream(sound.band.seed, 6);
  stream.fist_drift = 0;
  stream.elements = nullptr;
  stream.word_ends = false;
  stream.is_group = false;
  // The lead-in: a segment of silence.
  stream.tone = false;
  stream.ends_group = false;
  stream.group_counted = false;
  stream.on = 0;
  stream.length = stream.timing.lead_in;
  stream.position = 0;
  stream.phase = 0;
  stream.fading = false;
  stream.fade_left = 0;
  stream.ended = false;
  stream.segment_start = 0;
  stream.recent_count = 0;
  stream.again_count = 0;
  stream.again_next = 0;
  stream.progress = {0, samples, 0, groups};
}

std::size_t morse_stream_fill(MorseStream& stream, std::int16_t* out, std::size_t capacity) {
  std::size_t done = 0;
  bool fading = stream.fading;
  std::uint32_t fade_left = stream.fade_left;
  while (done < capacity && !stream.ended) {
    if (stream.position == stream.length && !next_segment(stream)) {
      stream.ended = true;
      break;
    }
    if (stream.fading) {
      out[done++] = fading_sample(stream);
      continue;
    }
    std::uint32_t room =
        static_cast<std::uint32_t>(std::min<std::size_t>(capacity - done, stream.length - stream.position));
    std::uint32_t end = stream.position + room;
    std::uint32_t tone_end = stream.tone ? stream.on + stream.shape.edge_length : 0;
    if (stream.position < tone_end) {
      std::uint32_t stop = std::min(end, tone_end);
      std::uint32_t count = stop - stream.position;
      fill_tone(stream, out + done, stop);
      done += count;
    } else {
      std::fill(out + done, out + done + room, std::int16_t{0});
      stream.position = end;
      done += room;
    }
    if (stream.ends_group && !stream.group_counted && stream.position >= tone_end) {
      stream.group_counted = true;
      ++stream.progress.groups_done;
    }
  }
  if (stream.band.mixed) mix_band(stream, out, done, fading, fade_left);
  stream.progress.samples_done += done;
  return done;
}

void morse_stream_fade_out(MorseStream& stream) {
  // A second request must not set fade_left anew, or the fade would jump back to full height.
  if (stream.fading || stream.ended) return;
  stream.fading = true;
  stream.fade_left = stream.shape.edge_length;
  // With no edge there is nothing to fade, and fading_sample would count down from 0 and wrap.
  if (stream.fade_left == 0) stream.ended = true;
}

void morse_stream_go_back(MorseStream& stream, std::uint64_t heard) {
  if (stream.fading) return;
  int first = 0;
  while (first < stream.recent_count && stream.recent[first].tones_end <= heard) ++first;
  // The signs from `first` on, then those still waiting to be sent again.
  SentSign again[2 * RECENT_SIGNS];
  int count = 0;
  for (int i = first; i < stream.recent_count; ++i) again[count++] = stream.recent[i];
  for (int i = stream.again_next; i < stream.again_count && count < 2 * RECENT_SIGNS; ++i) {
    again[count++] = stream.again[i];
  }
  // Nothing to send again and the text is over: the end stays.
  if (count == 0 && stream.ended) return;
  std::uint64_t resume =
      first < stream.recent_count ? stream.recent[first].start : stream.segment_start + stream.length;
  if (first < stream.recent_count) stream.progress.groups_done = stream.recent[first].groups_before;
  stream.recent_count = first;
  for (int i = 0; i < count; ++i) stream.again[i] = again[i];
  stream.again_count = count;
  stream.again_next = 0;
  // The segment of silence before it: the sign was preceded by at least a
  // character space, so the time left from here is the time it had.
  std::uint32_t gap = stream.timing.sign_gap;
  stream.elements = nullptr;
  stream.tone = false;
  stream.ends_group = false;
  stream.group_counted = true;
  stream.on = 0;
  stream.length = gap;
  stream.position = 0;
  stream.segment_start = resume - gap;
  stream.ended = false;
  stream.progress.samples_done = resume - gap;
}

SampleSource morse_sample_source(MorseStream& stream) {
  SampleSource source{};
  source.fill = fill_context;
  source.fade_out = fade_context;
  source.go_back = go_back_context;
  source.progress = progress_context;
  source.context = &stream;
  source.sample_rate = stream.sound.sample_rate;
  source.words_per_minute = stream.sound.wpm;
  source.effective_wpm = stream.sound.effective_wpm;
  source.edge = stream.shape.edge;
  source.edge_length = stream.shape.edge_length;
  return source;
}

}  // namespace dorva
