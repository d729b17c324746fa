#include "morse/sound_player.h"

#include <algorithm>

namespace dorva {
namespace {

// A stop on the source's own fade ends within this long whatever the
// source does.
constexpr unsigned STOP_LIMIT_PER_SECOND = 10;  // 100 ms

enum class Edge { RISING, FALLING };

// The tone's edge table stretched or squeezed over `length` samples: a fade
// over fewer samples than an edge (the end of the sound is near) steps
// through the table faster.
void shape_edge(const SampleSource& source, std::int16_t* samples, std::size_t length, Edge edge) {
  std::uint64_t steps = source.edge_length;
  for (std::size_t i = 0; i < length; ++i) {
    std::size_t along = edge == Edge::RISING ? i : length - 1 - i;
    std::int64_t gain = source.edge[along * steps / length];
    std::int64_t product = samples[i] * gain;
    samples[i] = static_cast<std::int16_t>((product + (SHAPE_ONE >> 1)) >> SHAPE_BITS);
  }
}

std::size_t edge_samples(const SampleSource& source) { return std::max<std::size_t>(1, source.edge_length); }

bool held(const SoundPlayer& player) { return player.held_begin < player.held_end; }

// Takes the next samples from the source when none are held; false at the end.
bool fill_held(SoundPlayer& player) {
  if (held(player)) return true;
  SampleSource& source = *player.source;
  std::size_t want = player.chunk;
  if (player.source_fading) want = std::min(want, player.stop_left);
  std::size_t count = want > 0 ? source.fill(source.context, player.buffer, want) : 0;
  player.held_begin = 0;
  player.held_end = count;
  if (player.source_fading) {
    player.stop_left -= count;
    // The limit cuts the source short: its last samples fall to silence.
    if (player.stop_left == 0 && count > 0) {
      std::size_t edge = std::min(count, edge_samples(source));
      shape_edge(source, player.buffer + count - edge, edge, Edge::FALLING);
    }
  }
  return count > 0;
}

// The held samples fall to silence over one edge from the first not taken;
// returns the fall, which is no longer held.
PlayerSamples fall_from_held(SoundPlayer& player) {
  std::int16_t* fall = player.buffer + player.held_begin;
  std::size_t length = std::min(edge_samples(*player.source), player.held_end - player.held_begin);
  shape_edge(*player.source, fall, length, Edge::FALLING);
  player.held_begin += length;
  return {fall, length};
}

// The device took these samples: they go into the ring.
void remember_taken(SoundPlayer& player, const std::int16_t* samples, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) player.ring[(player.taken + i) % PLAYER_RING_SAMPLES] = samples[i];
  player.taken += count;
}

// An edge of the ring from the sample the device plays now, with `queued`
// not yet heard: there must be an edge of them and all in the ring.
bool falls_in_queue(const SoundPlayer& player, std::size_t queued) {
  std::size_t edge = edge_samples(*player.source);
  return queued >= edge && queued <= player.taken && queued <= PLAYER_RING_SAMPLES;
}

// The fall made of the ring's samples from the one the device plays now.
void fall_from_queue(const SoundPlayer& player, std::size_t queued, std::int16_t* fall, std::size_t length) {
  std::uint64_t from = player.taken - queued;
  for (std::size_t i = 0; i < length; ++i) fall[i] = player.ring[(from + i) % PLAYER_RING_SAMPLES];
  shape_edge(*player.source, fall, length, Edge::FALLING);
}

// The source's samples the device took, in the source's own count.
std::uint64_t source_taken(const SoundPlayer& player) {
  const SampleSource& source = *player.source;
  return source.progress(source.context).samples_done - (player.held_end - player.held_begin);
}

}  // namespace

void player_start(SoundPlayer& player, SampleSource& source, std::size_t chunk) {
  player.source = &source;
  player.chunk = std::clamp<std::size_t>(chunk, 1, PLAYER_BUFFER_SAMPLES);
  player.held_begin = 0;
  player.held_end = 0;
  player.silent = false;
  player.owes_going_back = false;
  player.heard = 0;
  player.taken = 0;
  player.stopping = false;
  player.source_fading = false;
  player.stop_left = 0;
}

PlayerSamples player_next(SoundPlayer& player) {
  if (player.stopping && !player.source_fading) {
    if (!held(player)) return {player.buffer, 0};
  } else if (!fill_held(player)) {
    return {player.buffer, 0};
  }
  std::int16_t* samples = player.buffer + player.held_begin;
  std::size_t count = player.held_end - player.held_begin;
  if (player.silent) {
    shape_edge(*player.source, samples, std::min(count, edge_samples(*player.source)), Edge::RISING);
    player.silent = false;
  }
  return {samples, count};
}

void player_taken(SoundPlayer& player, std::size_t count) {
  count = std::min(count, player.held_end - player.held_begin);
  remember_taken(player, player.buffer + player.held_begin, count);
  player.held_begin += count;
}

PlayerFall player_pause(SoundPlayer& player, std::size_t queued) {
  if (player.silent || player.stopping) return {player.buffer, 0, false};
  player.silent = true;
  player.owes_going_back = player.source->go_back != nullptr;
  if (falls_in_queue(player, queued)) {
    std::size_t length = edge_samples(*player.source);
    fall_from_queue(player, queued, player.fall, length);
    player.heard = source_taken(player) - queued + length;
    // After the cut the queue holds the fall alone.
    remember_taken(player, player.fall, length);
    return {player.fall, length, true};
  }
  if (!fill_held(player)) return {player.buffer, 0, false};
  PlayerSamples fall = fall_from_held(player);
  player.heard = source_taken(player);
  remember_taken(player, fall.samples, fall.count);
  return {fall.samples, fall.count, false};
}

void player_go_on(SoundPlayer& player) {
  if (!player.owes_going_back) return;
  player.owes_going_back = false;
  SampleSource& source = *player.source;
  source.go_back(source.context, player.heard);
  player.held_begin = player.held_end;
}

void player_cut_off(SoundPlayer& player) { player.silent = true; }

bool player_stop(SoundPlayer& player, std::size_t queued) {
  if (player.stopping) return false;
  player.stopping = true;
  if (player.silent) {
    // Silent already: what is held waits for a going on that never comes.
    player.held_begin = player.held_end;
    return false;
  }
  if (falls_in_queue(player, queued)) {
    std::size_t length = edge_samples(*player.source);
    fall_from_queue(player, queued, player.buffer, length);
    player.held_begin = 0;
    player.held_end = length;
    return true;
  }
  if (held(player)) {
    PlayerSamples fall = fall_from_held(player);
    player.held_begin = static_cast<std::size_t>(fall.samples - player.buffer);
    player.held_end = player.held_begin + fall.count;
    return false;
  }
  SampleSource& source = *player.source;
  source.fade_out(source.context);
  player.source_fading = true;
  player.stop_left = source.sample_rate / STOP_LIMIT_PER_SECOND;
  return false;
}

}  // namespace dorva
