/* The yardstick for dorva's run time: a plain C program that writes a practice
   file of the same shape and size (a header row, 48 groups of five letters in
   rows of five, CR LF line ends: 317 bytes) with one write(2), and ends. */
#include <fcntl.h>
#include <unistd.h>

int main(void) {
  char file[317];
  unsigned state = 12345;
  int length = 0;
  const char header[] = " VVVVV \r\n";
  for (int i = 0; header[i] != '\0'; ++i) file[length++] = header[i];
  for (int slot = 1; slot <= 48; ++slot) {
    for (int k = 0; k < 5; ++k) {
      state = state * 1103515245u + 12345u;
      file[length++] = (char)('A' + (state >> 16) % 26);
    }
    file[length++] = ' ';
    if (slot % 5 == 0) {
      file[length++] = '\r';
      file[length++] = '\n';
    }
  }
  file[length++] = '\r';
  file[length++] = '\n';
  int fd = open("C317", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return 1;
  if (write(fd, file, (size_t)length) != length) return 1;
  return close(fd) != 0;
}
