#include "FileUri_posix.h"

#include <unistd.h>

#include <strings.h>

namespace VSTGUI {

namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool sameHost(const std::string& host, const std::string& hostName) {
  if (host.empty() || strcasecmp(host.c_str(), "localhost") == 0) return true;
  return !hostName.empty() && strcasecmp(host.c_str(), hostName.c_str()) == 0;
}

}  // namespace

bool localPathOfUri(const std::string& uri, const std::string& hostName, std::string& path) {
  // The scheme is case-insensitive; KDE writes "file:/path" without the
  // authority, everybody else "file:///path" or "file://host/path".
  if (uri.size() < 6 || strncasecmp(uri.c_str(), "file:", 5) != 0) return false;
  size_t at = 5;
  if (uri.compare(at, 2, "//") == 0) {
    const size_t slash = uri.find('/', at + 2);
    if (slash == std::string::npos) return false;
    if (!sameHost(uri.substr(at + 2, slash - at - 2), hostName)) return false;
    at = slash;
  }
  if (at >= uri.size() || uri[at] != '/') return false;

  std::string decoded;
  decoded.reserve(uri.size() - at);
  for (size_t i = at; i < uri.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(uri[i]);
    // A query or a fragment has no meaning for a file; a control character
    // is no part of a URI (and would end up in a view's path).
    if (c == '?' || c == '#' || c < 0x20 || c == 0x7F) return false;
    if (c != '%') {
      decoded += static_cast<char>(c);
      continue;
    }
    if (i + 2 >= uri.size()) return false;
    const int high = hexValue(uri[i + 1]);
    const int low = hexValue(uri[i + 2]);
    if (high < 0 || low < 0) return false;
    const char byte = static_cast<char>(high * 16 + low);
    // A NUL would cut the path short where the view reads it.
    if (byte == 0) return false;
    decoded += byte;
    i += 2;
  }
  if (decoded.size() > kLongestDroppedPath) return false;
  path = std::move(decoded);
  return true;
}

std::vector<std::string> localPathsOfUriList(const char* text, size_t size, const std::string& hostName) {
  std::vector<std::string> paths;
  if (!text) return paths;
  size_t start = 0;
  while (start < size) {
    size_t end = start;
    while (end < size && text[end] != '\n' && text[end] != '\r') ++end;
    const std::string line(text + start, end - start);
    // CR LF ends a line; a lone LF or CR (sloppy sources) too.
    start = end + 1;
    if (line.empty() || line[0] == '#') continue;
    std::string path;
    if (localPathOfUri(line, hostName, path)) paths.push_back(std::move(path));
  }
  return paths;
}

std::string localHostName() {
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0) return std::string();
  return std::string(name);
}

}  // namespace VSTGUI
