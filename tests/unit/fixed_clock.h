// A clock that always shows the same time of day.
#pragma once

#include "platform/process/clock.h"

namespace dorva {

struct FixedClock final : Clock {
  explicit FixedClock(TimeOfDay time) : time(time) {}
  TimeOfDay time_of_day() const override { return time; }
  TimeOfDay time;
};

}  // namespace dorva
