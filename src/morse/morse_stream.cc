#include "morse/morse_stream.h"

#include <algorithm>

namespace dorva {
namespace {

// Moves to the next element; false at the end of the text.
bool next_segment(MorseStream& stream) {
  if (stream.elements == nullptr || *stream.elements == '\0') {
    SignRead sign = read_sign(stream.signs);
    if (sign.kind != SignKind::sign) return false;
    stream.elements = sign.code;
    stream.word_ends = sign.word_ends;
    stream.is_group = sign.is_group;
  }
  const MorseTiming& timing = stream.timing;
  char element = *stream.elements++;
  bool last = *stream.elements == '\0';
  stream.tone = true;
  stream.on = element == '-' ? timing.dash : timing.dot;
  std::uint32_t gap = !last ? timing.dot : (stream.word_ends ? timing.word_gap : timing.sign_gap);
  stream.length = stream.on + gap;
  stream.position = 0;
  stream.phase = 0;
  stream.ends_group = last && stream.word_ends && stream.is_group;
  stream.group_counted = false;
  return true;
}

void advance_phase(MorseStream& stream) {
  stream.phase += stream.shape.step;
  if (stream.phase >= stream.shape.period) stream.phase -= stream.shape.period;
}

// The envelope at a place in an element.
std::int64_t level_at(const MorseStream& stream, std::uint32_t position) {
  const ToneShape& shape = stream.shape;
  std::uint32_t edge = shape.edge_length;
  if (position < edge) return shape.edge[position];
  if (position < stream.on) return SHAPE_ONE;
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
  std::int64_t level = stream.tone ? level_at(stream, stream.position) : 0;
  level = (level * stream.shape.edge[stream.fade_left]) >> SHAPE_BITS;
  std::int16_t sample = tone_sample(stream.shape, stream.phase, level);
  advance_phase(stream);
  ++stream.position;
  if (--stream.fade_left == 0) stream.ended = true;
  return sample;
}

std::size_t fill_context(void* context, std::int16_t* out, std::size_t capacity) {
  return morse_stream_fill(*static_cast<MorseStream*>(context), out, capacity);
}

void fade_context(void* context) { morse_stream_fade_out(*static_cast<MorseStream*>(context)); }

PlayProgress progress_context(const void* context) { return static_cast<const MorseStream*>(context)->progress; }

}  // namespace

void morse_stream_start(MorseStream& stream, ByteInput input, TextEncoding encoding, const MorseSound& sound,
                        std::uint64_t samples, std::uint32_t groups) {
  sign_reader_start(stream.signs, input, encoding);
  stream.sound = sound;
  stream.timing = morse_timing(sound.sample_rate, sound.wpm, sound.effective_wpm);
  make_tone_shape(stream.shape, sound.sample_rate, sound.tone_hz, stream.timing.edge, sound.volume_db);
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
  stream.progress = {0, samples, 0, groups};
}

std::size_t morse_stream_fill(MorseStream& stream, std::int16_t* out, std::size_t capacity) {
  std::size_t done = 0;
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
  stream.progress.samples_done += done;
  return done;
}

void morse_stream_fade_out(MorseStream& stream) {
  if (stream.fading || stream.ended) return;
  stream.fading = true;
  stream.fade_left = stream.shape.edge_length;
  if (stream.fade_left == 0) stream.ended = true;
}

SampleSource morse_sample_source(MorseStream& stream) {
  SampleSource source{};
  source.fill = fill_context;
  source.fade_out = fade_context;
  source.progress = progress_context;
  source.context = &stream;
  source.sample_rate = stream.sound.sample_rate;
  source.words_per_minute = stream.sound.wpm;
  source.effective_wpm = stream.sound.effective_wpm;
  return source;
}

}  // namespace dorva
