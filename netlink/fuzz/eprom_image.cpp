// Intel HEX records and EPROM logo images from arbitrary bytes: the record
// reader, the address skip and both image readers, on an in-memory file.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "netlink/EpromLogoImage.h"
#include "netlink/IntelHexFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int fd = ::memfd_create("eprom", MFD_CLOEXEC);
  if (fd < 0) return 0;
  if (size > 0 && ::write(fd, data, size) != static_cast<ssize_t>(size)) {
    ::close(fd);
    return 0;
  }
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  {
    netlink::CIntelHexFile hex;
    if (hex.Open(path)) {
      hex.IsValidFile();
      uint8_t buf[16];
      size_t n = 0;
      for (int i = 0; i < 64 && hex.ReadData(buf, n); ++i) {
      }
      hex.Close();
    }
    if (hex.Open(path)) {
      hex.SkipToAddress(size > 0 ? data[0] * 0x100u : 0x10);
      netlink::CEpromLogoImage logo;
      logo.ReadFromHex(hex);
    }
  }
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    netlink::CEpromLogoImage logo;
    logo.ReadFromFile(f);
    std::fclose(f);
  }
  ::close(fd);
  return 0;
}
