/*
 * Converts serial settings between their text form and termios flags. Parse checks each value
 * against what Apply can set, so a parsed mode can be applied without further checks; a mode
 * filled in by hand has not passed them.
 */
#include "SerialMode.h"

#include <cctype>

#include "framework/IntegerText.h"

namespace linkprotocol {

namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::optional<int> Number(std::string_view v) {
  return framework::ParseInteger<int>(v, {.minus = true});
}

}  // namespace

std::string SerialMode::Text(const std::string& baud, const std::string& parity,
                             const std::string& data, const std::string& stop) {
  return "baud=" + baud + " parity=" + parity + " data=" + data + " stop=" + stop;
}

// B0 serves as the mark for an unsupported rate. In termios it means hang up, so it must be caught
// before it reaches Apply, as Parse does.
speed_t SerialMode::Speed(int baud) {
  switch (baud) {
    case 1200:
      return B1200;
    case 2400:
      return B2400;
    case 4800:
      return B4800;
    case 9600:
      return B9600;
    case 19200:
      return B19200;
    case 38400:
      return B38400;
    case 57600:
      return B57600;
    case 115200:
      return B115200;
    default:
      return B0;
  }
}

// Keys left out keep their defaults, so an empty text gives 38400, N, 8, 1; when a key is
// repeated, the last one wins.
std::optional<SerialMode> SerialMode::Parse(std::string_view text) {
  SerialMode m;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i >= text.size()) break;
    size_t end = i;
    while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
    std::string_view word = text.substr(i, end - i);
    i = end;
    const size_t eq = word.find('=');
    // Blanks around the equals sign are refused: "baud = 9600" splits into three words, and the
    // first has no '='.
    if (eq == std::string_view::npos) return std::nullopt;
    const std::string key = Lower(word.substr(0, eq));
    const std::string_view value = word.substr(eq + 1);
    if (key == "baud") {
      auto n = Number(value);
      if (!n || Speed(*n) == B0) return std::nullopt;
      m.baud = *n;
    } else if (key == "parity") {
      if (value.size() != 1) return std::nullopt;
      // Stored in upper case because Apply compares with capitals only.
      const char p = static_cast<char>(std::toupper(static_cast<unsigned char>(value[0])));
      if (p != 'N' && p != 'E' && p != 'O') return std::nullopt;
      m.parity = p;
    } else if (key == "data") {
      auto n = Number(value);
      if (!n || *n < 5 || *n > 8) return std::nullopt;
      m.dataBits = *n;
    } else if (key == "stop") {
      auto n = Number(value);
      if (!n || (*n != 1 && *n != 2)) return std::nullopt;
      m.stopBits = *n;
    } else {
      return std::nullopt;
    }
  }
  return m;
}

void SerialMode::Apply(termios& t, bool rtsCts) const {
  cfsetispeed(&t, Speed(baud));
  cfsetospeed(&t, Speed(baud));
  // The old bits have to go first: the character size is a field of several bits, so setting CS7
  // over an earlier size could leave a mixture, and a leftover PARODD would turn even parity into
  // odd.
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
  switch (dataBits) {
    case 5:
      t.c_cflag |= CS5;
      break;
    case 6:
      t.c_cflag |= CS6;
      break;
    case 7:
      t.c_cflag |= CS7;
      break;
    default:
      t.c_cflag |= CS8;
      break;
  }
  if (parity == 'E') t.c_cflag |= PARENB;
  // PARODD only selects the odd sense; PARENB is what turns parity on.
  if (parity == 'O') t.c_cflag |= PARENB | PARODD;
  if (stopBits == 2) t.c_cflag |= CSTOPB;
  if (rtsCts) t.c_cflag |= CRTSCTS;
  // No XON/XOFF either way, no replacement of bad characters, keep NULs.
  t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | PARMRK | IGNPAR);
}

}  // namespace linkprotocol
