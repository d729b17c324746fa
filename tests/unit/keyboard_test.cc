#include "platform/keys/keyboard.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace dorva {
namespace {

// Redirected input handed to the keyboard read by read, as a host console does.
class KeyboardPiped : public ::testing::Test {
 protected:
  Keyboard keyboard{};

  void SetUp() override { keyboard_init(keyboard, KeySource::PIPED); }

  void read(std::string_view bytes) {
    std::uint8_t* space = nullptr;
    ASSERT_GE(keyboard_room(keyboard, space), static_cast<int>(bytes.size()));
    std::memcpy(space, bytes.data(), bytes.size());
    keyboard_added(keyboard, static_cast<int>(bytes.size()));
  }

  // The keys the bytes read so far complete, as "C8Ah" for a character,
  // "Enter", or "K" and the number of another kind.
  std::string keys() {
    std::string taken;
    Key key{};
    while (keyboard_take_key(keyboard, key)) {
      char item[8];
      if (key.kind == KeyKind::CHARACTER) {
        std::snprintf(item, sizeof item, "C%02Xh ", key.byte);
      } else if (key.kind == KeyKind::ENTER) {
        std::snprintf(item, sizeof item, "Enter ");
      } else {
        std::snprintf(item, sizeof item, "K%d ", static_cast<int>(key.kind));
      }
      taken += item;
    }
    return taken;
  }
};

TEST_F(KeyboardPiped, ACharacterSplitBetweenReadsIsOneKey) {
  read("a\xc3");
  EXPECT_EQ(keys(), "C61h ");  // the lead byte waits in the buffer
  EXPECT_TRUE(keyboard_partial(keyboard));
  EXPECT_FALSE(keyboard_silence_decides(keyboard));  // no timeout cuts it off
  read("\xa8\r\n");
  EXPECT_EQ(keys(), "C8Ah Enter ");  // CR LF is still one end
  read("\xe2");
  EXPECT_EQ(keys(), "");
  read("\x95");
  EXPECT_EQ(keys(), "");
  read(
      "\x94\xc3"
      "A");
  EXPECT_EQ(keys(), "CC9h CC3h C41h ");
}

TEST_F(KeyboardPiped, InputEndingInsideACharacterLeavesEachByteItsOwnMeaning) {
  read("x\xe2\x95");
  EXPECT_EQ(keys(), "C78h ");
  keyboard_input_ended(keyboard, false);
  EXPECT_EQ(keys(), "CE2h C95h ");
  EXPECT_FALSE(keyboard_partial(keyboard));
}

TEST(KeyboardTerminal, ALoneEscIsDecidedByASilence) {
  Keyboard keyboard{};
  keyboard_init(keyboard, KeySource::TERMINAL);
  std::uint8_t* space = nullptr;
  ASSERT_GT(keyboard_room(keyboard, space), 0);
  space[0] = 0x1B;
  keyboard_added(keyboard, 1);
  Key key{};
  EXPECT_FALSE(keyboard_take_key(keyboard, key));
  EXPECT_TRUE(keyboard_silence_decides(keyboard));
}

}  // namespace
}  // namespace dorva
