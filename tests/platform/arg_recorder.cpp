// arg_recorder OUTFILE EXIT ARG...: writes the working directory and every ARG to OUTFILE, each
// followed by a NUL byte, then ends. EXIT is the exit code, or "kill" (ends by SIGKILL), or
// "await:PATH" (waits until PATH exists, then exits with 0; gives up with 104 after about 30 s).
// OUTFILE appears complete at once: it is written under another name and renamed.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc < 3)
    return 100;
  const std::string path = argv[1];
  const std::string part = path + ".part";
  std::FILE* out = std::fopen(part.c_str(), "wb");
  if (!out)
    return 101;
  char cwd[4096];
  if (!getcwd(cwd, sizeof cwd))
    return 102;
  std::fwrite(cwd, 1, std::strlen(cwd) + 1, out);
  for (int i = 3; i < argc; ++i)
    std::fwrite(argv[i], 1, std::strlen(argv[i]) + 1, out);
  if (std::fclose(out) != 0 || std::rename(part.c_str(), path.c_str()) != 0)
    return 103;
  const std::string mode = argv[2];
  if (mode == "kill")
    std::raise(SIGKILL);
  if (mode.rfind("await:", 0) == 0) {
    for (int i = 0; i < 30000; ++i) {
      if (access(mode.c_str() + 6, F_OK) == 0)
        return 0;
      usleep(1000);
    }
    return 104;
  }
  return std::atoi(mode.c_str());
}
