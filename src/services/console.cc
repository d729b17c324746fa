#include "services/console.h"

namespace dorva {

void console_write_raw(Run&, Text) {}

}  // namespace dorva
