// Output channels: a named file opened for sequential output on a channel number.
#pragma once

namespace dorva {

// TODO(files): channels 1 to 255; the all-zero table is the table with every channel closed.
struct ChannelTable {
  int placeholder = 0;
};

}  // namespace dorva
