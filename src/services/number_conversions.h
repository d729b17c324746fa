#pragma once
// TODO(random): to_real, floor_real, to_int16, reals_equal, division.
