// read_floor: the least a judgement can cost, for output_bench to time beside
// the adapters: it opens the three files an adapter reads, reads each to its end
// and exits, judging nothing.
//   read_floor <file> <file> <file>
#include <fcntl.h>
#include <unistd.h>

int main(int argc, char** argv) {
  char bytes[4096];
  for (int i = 1; i < argc; ++i) {
    const int fd = open(argv[i], O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 1;
    while (read(fd, bytes, sizeof bytes) > 0) {
    }
    close(fd);
  }
  return 0;
}
