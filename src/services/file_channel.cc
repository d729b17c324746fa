#include "services/file_channel.h"

#include <cstring>

#include "platform/files/host_files.h"
#include "services/console.h"

namespace dorva {
namespace {

constexpr char END_OF_FILE_MARK = '\x1a';  // never sent to a device

// The run-time error that reports a failure of the host's files.
int error_code(HostFailure failure) {
  switch (failure) {
    case HostFailure::NONE: return ERROR_NONE;
    case HostFailure::NO_SUCH_DRIVE: return ERROR_DEVICE_UNAVAILABLE;
    case HostFailure::BAD_NAME: return ERROR_BAD_FILE_NAME;
    case HostFailure::PATH_NOT_FOUND: return ERROR_PATH_NOT_FOUND;
    case HostFailure::ACCESS_DENIED: return ERROR_PATH_ACCESS;
    case HostFailure::READ_ONLY_MEDIUM: return ERROR_PERMISSION_DENIED;
    case HostFailure::TOO_MANY_FILES: return ERROR_TOO_MANY_FILES;
    case HostFailure::DISK_FULL: return ERROR_DISK_FULL;
    case HostFailure::DEVICE_FAILED: return ERROR_DEVICE_IO;
    case HostFailure::LOCKED: return ERROR_PERMISSION_DENIED;
    case HostFailure::RESERVED_NAME: return ERROR_DEVICE_UNAVAILABLE;
    case HostFailure::NAME_TAKEN: return ERROR_PATH_ACCESS;
  }
  return ERROR_DEVICE_IO;
}

Channel* channel_at(Channels channels, int channel) {
  if (channel < 1 || channel > CHANNEL_COUNT) return nullptr;
  return &channels.table->channels[channel - 1];
}

bool is_open(const Channel& channel) { return channel.kind != ChannelKind::CLOSED; }

bool on_host(const Channel& channel) {
  return channel.kind == ChannelKind::FILE || channel.kind == ChannelKind::DEVICE;
}

void free_channel(Channels channels, Channel& channel) {
  if (channel.kind != ChannelKind::CLOSED) --channels.table->open_count;
  channel.kind = ChannelKind::CLOSED;
  channel.truncation_pending = false;
  channel.handle = HostHandle{};
  channel.fill = 0;
  channel.path.clear();
}

// The scans of the table stop once they have met every open channel, so the
// pages of the channels never used are never touched.
bool path_in_use(const ChannelTable& table, Text path) {
  int left = table.open_count;
  for (const Channel& channel : table.channels) {
    if (left == 0) break;
    if (!is_open(channel)) continue;
    --left;
    if (on_host(channel) && channel.path.text() == path) return true;
  }
  return false;
}

// A full disk closes the file at once, so the bytes that reached it stay
// whatever happens next; any other failure leaves the channel open for the end
// of the program to close.
int after_write(Channels channels, Channel& channel, HostFailure failure) {
  int code = error_code(failure);
  if (code == ERROR_DISK_FULL) {
    channels.files->close(channel.handle);
    free_channel(channels, channel);
  }
  return code;
}

// Does the pending truncation, then writes the buffer as one block. The
// buffer is emptied even when this fails: nothing is written twice.
int write_block(Channels channels, Channel& channel) {
  if (channel.truncation_pending) {
    channel.truncation_pending = false;
    int code = error_code(channels.files->truncate(channel.handle));
    if (code != 0) {
      channel.fill = 0;
      return code;
    }
  }
  if (channel.fill == 0) return 0;
  Text block(channel.buffer, static_cast<std::size_t>(channel.fill));
  channel.fill = 0;
  return after_write(channels, channel, channels.files->write(channel.handle, block));
}

// Devices get every byte at once, in runs between the 1Ah bytes they never see.
int send_unbuffered(Channels channels, Channel& channel, Text bytes) {
  while (!bytes.empty()) {
    std::size_t run_end = bytes.find(END_OF_FILE_MARK);
    Text piece = bytes.substr(0, run_end);
    if (!piece.empty()) {
      if (channel.kind == ChannelKind::CONSOLE) {
        console_write_raw(*channels.console, piece);
      } else {
        int code = after_write(channels, channel, channels.files->write(channel.handle, piece));
        if (code != 0) return code;
      }
    }
    if (run_end == Text::npos) break;
    bytes.remove_prefix(run_end + 1);
  }
  return 0;
}

// A full buffer is written out only when the next byte comes.
int append_bytes(Channels channels, Channel& channel, Text bytes) {
  if (channel.kind == ChannelKind::NUL_DEVICE) return 0;
  if (channel.kind != ChannelKind::FILE) return send_unbuffered(channels, channel, bytes);
  while (!bytes.empty()) {
    if (channel.fill == FILE_BUFFER_SIZE) {
      int code = write_block(channels, channel);
      if (code != 0) return code;
    }
    std::size_t room = static_cast<std::size_t>(FILE_BUFFER_SIZE - channel.fill);
    std::size_t count = bytes.size() < room ? bytes.size() : room;
    std::memcpy(channel.buffer + channel.fill, bytes.data(), count);
    channel.fill += static_cast<int>(count);
    bytes.remove_prefix(count);
  }
  return 0;
}

// The close steps; the channel is free afterwards unless a write failed with
// something other than a full disk.
int finish_channel(Channels channels, Channel& channel) {
  if (channel.kind == ChannelKind::FILE) {
    int code = write_block(channels, channel);
    if (code != 0) return code;
  }
  if (!on_host(channel)) {
    free_channel(channels, channel);
    return 0;
  }
  HostHandle handle = channel.handle;
  free_channel(channels, channel);
  return error_code(channels.files->close(handle));
}

int append_to(Channels channels, int number, Text bytes) {
  Channel* channel = channel_at(channels, number);
  if (channel == nullptr || !is_open(*channel)) return ERROR_BAD_FILE_NAME_OR_NUMBER;
  return append_bytes(channels, *channel, bytes);
}

ChannelKind kind_of(NameTarget target, bool device) {
  switch (target) {
    case NameTarget::CONSOLE: return ChannelKind::CONSOLE;
    case NameTarget::NUL_DEVICE: return ChannelKind::NUL_DEVICE;
    case NameTarget::HOST_FILE: break;
  }
  return device ? ChannelKind::DEVICE : ChannelKind::FILE;
}

}  // namespace

bool channel_is_open(const ChannelTable& table, int channel) {
  return channel >= 1 && channel <= CHANNEL_COUNT && is_open(table.channels[channel - 1]);
}

int open_output_channel(Channels channels, Text name, int number) {
  Channel* channel = channel_at(channels, number);
  if (channel == nullptr) return ERROR_BAD_FILE_NAME_OR_NUMBER;
  NormalisedName normalised = normalise_file_name(name);
  if (normalised.error != ERROR_NONE) return normalised.error;
  bool on_disk = normalised.target == NameTarget::HOST_FILE;
  if (is_open(*channel) || (on_disk && path_in_use(*channels.table, normalised.path.text()))) {
    return ERROR_FILE_ALREADY_OPEN;
  }
  HostOpened opened;
  if (on_disk) {
    opened = channels.files->open_for_output(normalised.path.text());
    if (opened.error != HostFailure::NONE) return error_code(opened.error);
  }
  channel->kind = kind_of(normalised.target, opened.device);
  ++channels.table->open_count;
  channel->truncation_pending = channel->kind == ChannelKind::FILE;
  channel->handle = opened.handle;
  channel->fill = 0;
  channel->path = normalised.path;
  return ERROR_NONE;
}

int channel_write_text(Channels channels, int channel, Text text) { return append_to(channels, channel, text); }

int channel_write_line(Channels channels, int channel, Text text) {
  int code = append_to(channels, channel, text);
  return code != ERROR_NONE ? code : append_to(channels, channel, "\r\n");
}

int close_channel(Channels channels, int number) {
  Channel* channel = channel_at(channels, number);
  if (channel == nullptr || !is_open(*channel)) return ERROR_NONE;
  return finish_channel(channels, *channel);
}

void close_all_channels(Channels channels) {
  for (Channel& channel : channels.table->channels) {
    if (channels.table->open_count == 0) break;
    if (!is_open(channel)) continue;
    if (finish_channel(channels, channel) != 0 && is_open(channel)) {
      channels.files->close(channel.handle);
      free_channel(channels, channel);
    }
  }
}

}  // namespace dorva
