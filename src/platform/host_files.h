// The host directory that stands in for drive C:.
#pragma once

namespace dorva {

// TODO(files): the interface, its POSIX implementation rooted at the start directory.
struct HostFiles {
  virtual ~HostFiles() = default;
};

}  // namespace dorva
