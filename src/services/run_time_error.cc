/*
 * Turns a run-time error code into its Italian message, and a failing operation into the code
 * address reported with it. Both lookups read constant tables: messages are searched by code,
 * because the codes have gaps, while locations are indexed directly by the ErrorSite value, so
 * their order must follow that enum.
 */
#include "services/run_time_error.h"

namespace dorva {
namespace {

struct Message {
  int code;
  Text text;
};

// "\x85" is the code page 437 byte of à.
constexpr Message MESSAGES[] = {
    {ERROR_OVERFLOW, "Overflow"},
    {ERROR_DIVISION_BY_ZERO, "Divisione per zero"},
    {ERROR_DEVICE_TIMEOUT, "Timeout di periferica"},
    {ERROR_DEVICE_FAULT, "Difetto di periferica"},
    {ERROR_OUT_OF_PAPER, "Carta esaurita"},
    {ERROR_BAD_FILE_NAME_OR_NUMBER, "Nome o numero di file errato"},
    {ERROR_FILE_NOT_FOUND, "File non trovato"},
    {ERROR_FILE_ALREADY_OPEN, "File gi\x85 aperto"},
    {ERROR_DEVICE_IO, "Errore di I/O su periferica"},
    {ERROR_DISK_FULL, "Disco pieno"},
    {ERROR_INPUT_PAST_END, "Input oltre la fine del file"},
    {ERROR_BAD_FILE_NAME, "Nome del file errato"},
    {ERROR_TOO_MANY_FILES, "Troppi file"},
    {ERROR_DEVICE_UNAVAILABLE, "Periferica non disponibile"},
    {ERROR_PERMISSION_DENIED, "Permesso negato"},
    {ERROR_DISK_NOT_READY, "Disco non pronto"},
    {ERROR_DISK_MEDIA, "Errore di supporto del disco"},
    {ERROR_PATH_ACCESS, "Errore di accesso al percorso di ricerca del file"},
    {ERROR_PATH_NOT_FOUND, "Percorso di ricerca non trovato"},
};

// One fixed location per failing operation, in ErrorSite order.
constexpr Text LOCATIONS[] = {
    "0F3A:01C6",  // DIVISION
    "0F3A:0214",  // TO_INT16
    "0E12:0A48",  // READ_ANSWER
    "10B7:0042",  // OPEN_CHANNEL
    "10B7:01E8",  // WRITE_CHANNEL
    "10B7:02A0",  // CLOSE_CHANNEL
};
// Catches an ErrorSite added without its location, or the reverse. Only the counts are compared,
// so two swapped rows still compile.
static_assert(sizeof(LOCATIONS) / sizeof(LOCATIONS[0]) == static_cast<int>(ErrorSite::COUNT));

}  // namespace

Text error_message(int code) {
  for (const Message& m : MESSAGES) {
    if (m.code == code) return m.text;
  }
  // ERROR_NONE ends here too, as it has no row in MESSAGES.
  return "Errore non visualizzabile";
}

// site must name a real operation: COUNT is 6, one past the last index.
Text error_location(ErrorSite site) { return LOCATIONS[static_cast<int>(site)]; }

}  // namespace dorva
