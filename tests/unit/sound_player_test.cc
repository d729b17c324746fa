// The player without a device: what it hands out to play, its fades on the
// tone's edge table, a pause that goes on from the sign it cut, and a stop.
#include "morse/sound_player.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "morse/tone_shape.h"

namespace dorva {
namespace {

constexpr unsigned RATE = 48000;
constexpr unsigned EDGE = 240;  // 5 ms
constexpr std::int16_t LEVEL = 10000;

// A steady tone of LEVEL (no sine, so that a sample shows its gain alone)
// of `length` samples; fade_out lets `fade_length` more come (or never ends
// with `endless`), go_back records where it was sent back to.
struct FakeSource {
  std::uint64_t length = 100000;
  std::uint64_t position = 0;
  bool fading = false;
  std::uint64_t fade_length = 50;
  bool endless = false;
  int fade_calls = 0;
  std::vector<std::uint64_t> gone_back;
};

std::size_t fake_fill(void* context, std::int16_t* out, std::size_t capacity) {
  auto& fake = *static_cast<FakeSource*>(context);
  std::size_t count = 0;
  while (count < capacity && (fake.endless || fake.position < fake.length)) {
    // Its own fade: a slope down to 0.
    bool ramp = fake.fading && !fake.endless;
    out[count++] = ramp ? static_cast<std::int16_t>(fake.fade_length - 1) : LEVEL;
    ++fake.position;
    if (fake.fading && !fake.endless && --fake.fade_length == 0) fake.length = fake.position;
  }
  return count;
}

void fake_fade(void* context) {
  auto& fake = *static_cast<FakeSource*>(context);
  fake.fading = true;
  ++fake.fade_calls;
}

void fake_go_back(void* context, std::uint64_t heard) {
  auto& fake = *static_cast<FakeSource*>(context);
  fake.gone_back.push_back(heard);
  fake.position = heard;
}

PlayProgress fake_progress(const void* context) {
  const auto& fake = *static_cast<const FakeSource*>(context);
  return {fake.position, fake.length, 0, 0};
}

struct SoundPlayerModel : ::testing::Test {
  std::unique_ptr<ToneShape> shape = std::make_unique<ToneShape>();
  FakeSource fake;
  SampleSource source{};
  std::unique_ptr<SoundPlayer> player = std::make_unique<SoundPlayer>();

  void SetUp() override {
    make_tone_shape(*shape, RATE, 600, EDGE, 0);
    source = {fake_fill, fake_fade, fake_go_back, fake_progress, &fake, RATE, 20, 20, shape->edge, EDGE};
  }

  void start(bool goes_back = true) {
    if (!goes_back) source.go_back = nullptr;
    player_start(*player, source, 1000);
  }

  // LEVEL with the edge's gain at step `n` of the table.
  std::int16_t at_step(std::size_t n) const {
    return static_cast<std::int16_t>((LEVEL * std::int64_t{shape->edge[n]} + (SHAPE_ONE >> 1)) >> SHAPE_BITS);
  }

  // Everything handed out until the end, the device taking it all.
  std::vector<std::int16_t> play_out() {
    std::vector<std::int16_t> all;
    for (PlayerSamples next = player_next(*player); next.count > 0; next = player_next(*player)) {
      all.insert(all.end(), next.samples, next.samples + next.count);
      player_taken(*player, next.count);
      if (all.size() > std::size_t{10} * RATE) break;
    }
    return all;
  }
};

TEST_F(SoundPlayerModel, APauseFallsOnTheTonesEdgeAndGoesOnFromTheSignItCut) {
  start();
  PlayerSamples first = player_next(*player);
  ASSERT_EQ(first.count, 1000U);
  EXPECT_EQ(first.samples[0], LEVEL);
  player_taken(*player, 300);
  PlayerFall fall = player_pause(*player, 0);
  ASSERT_EQ(fall.count, EDGE);
  EXPECT_FALSE(fall.cut);
  for (std::size_t i = 0; i < EDGE; ++i) ASSERT_EQ(fall.samples[i], at_step(EDGE - 1 - i)) << i;
  EXPECT_EQ(fall.samples[EDGE - 1], 0);
  // A second pause while silent writes nothing.
  EXPECT_EQ(player_pause(*player, 0).count, 0U);
  player_go_on(*player);
  ASSERT_EQ(fake.gone_back, std::vector<std::uint64_t>{300 + EDGE});
  // What was held past the fall is made again by the source, rising.
  PlayerSamples again = player_next(*player);
  ASSERT_EQ(again.count, 1000U);
  for (std::size_t i = 0; i < EDGE; ++i) ASSERT_EQ(again.samples[i], at_step(i)) << i;
  EXPECT_EQ(again.samples[EDGE], LEVEL);
}

// A source whose sample is its own place in the sound, so that a fall
// shows which samples it was made of.
std::size_t counting_fill(void* context, std::int16_t* out, std::size_t capacity) {
  auto& fake = *static_cast<FakeSource*>(context);
  for (std::size_t i = 0; i < capacity; ++i) out[i] = static_cast<std::int16_t>(fake.position++ % 30000);
  return capacity;
}

TEST_F(SoundPlayerModel, WithALongQueueAPauseFallsFromTheSampleHeardNowAndTheQueueIsCut) {
  source.fill = counting_fill;
  start();
  // The device took 3000 samples and has 2000 of them still to play.
  for (int i = 0; i < 3; ++i) player_taken(*player, player_next(*player).count);
  PlayerFall fall = player_pause(*player, 2000);
  ASSERT_TRUE(fall.cut);
  ASSERT_EQ(fall.count, EDGE);
  EXPECT_EQ(fall.samples[0],
            static_cast<std::int16_t>((1000 * std::int64_t{shape->edge[EDGE - 1]} + (SHAPE_ONE >> 1)) >> SHAPE_BITS));
  EXPECT_EQ(fall.samples[EDGE - 1], 0);
  player_go_on(*player);
  // Heard: the 1000 before the fall and the fall itself.
  ASSERT_EQ(fake.gone_back, std::vector<std::uint64_t>{1000 + EDGE});
  // A queue shorter than an edge is not cut: the fall is of what comes after it.
  player_taken(*player, player_next(*player).count);
  PlayerFall short_queue = player_pause(*player, EDGE - 1);
  EXPECT_FALSE(short_queue.cut);
  EXPECT_EQ(short_queue.count, EDGE);
}

TEST_F(SoundPlayerModel, WithALongQueueAStopFallsFromTheSampleHeardNowAndEnds) {
  source.fill = counting_fill;
  start();
  for (int i = 0; i < 3; ++i) player_taken(*player, player_next(*player).count);
  ASSERT_TRUE(player_stop(*player, 2500));
  std::vector<std::int16_t> after = play_out();
  ASSERT_EQ(after.size(), EDGE);
  EXPECT_EQ(after[0],
            static_cast<std::int16_t>((500 * std::int64_t{shape->edge[EDGE - 1]} + (SHAPE_ONE >> 1)) >> SHAPE_BITS));
  EXPECT_EQ(after.back(), 0);
  EXPECT_EQ(fake.fade_calls, 0);
}

TEST_F(SoundPlayerModel, WithoutGoingBackTheHeldSamplesRiseOnceThoughTakenInParts) {
  start(false);
  player_taken(*player, player_next(*player).count - 500);
  ASSERT_EQ(player_pause(*player, 0).count, EDGE);
  player_go_on(*player);
  EXPECT_TRUE(fake.gone_back.empty());
  PlayerSamples rest = player_next(*player);
  ASSERT_EQ(rest.count, 500 - EDGE);
  EXPECT_EQ(rest.samples[0], 0);
  std::int16_t eleventh = rest.samples[10];
  player_taken(*player, 10);
  PlayerSamples later = player_next(*player);
  ASSERT_EQ(later.count, 500 - EDGE - 10);
  EXPECT_EQ(later.samples[0], eleventh);
}

TEST_F(SoundPlayerModel, AFallNearTheEndSqueezesTheEdgeToReachSilence) {
  fake.length = 100;
  start();
  PlayerFall fall = player_pause(*player, 0);
  ASSERT_EQ(fall.count, 100U);
  EXPECT_EQ(fall.samples[0], at_step((100 - 1) * EDGE / 100));
  EXPECT_EQ(fall.samples[99], 0);
  for (std::size_t i = 1; i < 100; ++i) EXPECT_LE(fall.samples[i], fall.samples[i - 1]);
}

TEST_F(SoundPlayerModel, AStopFadesWhatIsHeldOrTheSourceAndThenEnds) {
  struct Case {
    const char* name;
    std::size_t taken;  // of the first buffer, before the stop; -1: nothing handed out yet
    bool paused;
    bool endless;
    std::size_t samples;  // handed out after the stop
    int source_fades;
  };
  const Case cases[] = {
      {"held samples fall over one edge", 300, false, false, EDGE, 0},
      {"nothing held: the source fades", 1000, false, false, 50, 1},
      {"a source that never ends is cut at 100 ms", 1000, false, true, RATE / 10, 1},
      {"a paused sound ends silent", 300, true, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake = FakeSource{};
    fake.endless = c.endless;
    start();
    player_taken(*player, std::min(player_next(*player).count, c.taken));
    if (c.paused) (void)player_pause(*player, 0);
    (void)player_stop(*player, 0);
    std::vector<std::int16_t> after = play_out();
    EXPECT_EQ(after.size(), c.samples);
    EXPECT_EQ(fake.fade_calls, c.source_fades);
    if (!after.empty()) {
      EXPECT_EQ(after.back(), 0);
    }
    EXPECT_EQ(player_next(*player).count, 0U);
  }
}

TEST_F(SoundPlayerModel, PlaysTheSourceToItsEndUntouched) {
  fake.length = 2500;
  start();
  std::vector<std::int16_t> all = play_out();
  EXPECT_EQ(all, std::vector<std::int16_t>(2500, LEVEL));
}

}  // namespace
}  // namespace dorva
