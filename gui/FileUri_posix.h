// Local file paths from the URIs that Linux file managers drag and paste
// (the text/uri-list format: one URI a line, CR LF between lines, lines
// starting with '#' are comments).
//
// Only local files become paths: "file:" URIs without a host, or with the
// host "localhost" or this machine's own name, and with an absolute path.
// Percent-escapes are decoded byte by byte (names in UTF-8 stay UTF-8);
// anything else is refused: other schemes (http:, sftp:, trash: ...), files
// on other hosts, a malformed or NUL escape, a control character, a path
// longer than the system takes. Pure string work on any thread.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace VSTGUI {

// The longest path handed to views, in bytes without the terminator (Linux's
// PATH_MAX less one).
constexpr size_t kLongestDroppedPath = 4095;

// The path of one URI, or false (path untouched) when it names no local file.
// hostName is this machine's name, which a file URI may carry instead of
// none.
bool localPathOfUri(const std::string& uri, const std::string& hostName, std::string& path);

// The paths of the local files of a uri-list, in its order; the URIs that
// name none are left out.
std::vector<std::string> localPathsOfUriList(const char* text, size_t size, const std::string& hostName);

// This machine's name as file URIs carry it (gethostname), or "" when the
// system has none.
std::string localHostName();

}  // namespace VSTGUI
