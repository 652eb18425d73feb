// A minimal JSON writer for plughost's machine-readable output.
#pragma once

#include <cstdio>
#include <string>

// Appends JSON text to a caller's string in the order the calls come. The flags first and afterKey
// decide whether the next item needs a comma, so callers write key before each member's value and
// pair every begin with its end.
class JsonWriter {
 public:
  explicit JsonWriter(std::string& out) : out(out) {}

  void beginObject() { open('{'); }
  void endObject() { close('}'); }
  void beginArray() { open('['); }
  void endArray() { close(']'); }
  void key(const char* name) {
    comma();
    string(name);
    out += ':';
    afterKey = true;
  }
  void value(const std::string& text) {
    comma();
    string(text);
  }
  void value(const char* text) { value(std::string(text)); }
  void value(long long number) {
    comma();
    out += std::to_string(number);
  }
  void value(int number) { value(static_cast<long long>(number)); }
  void value(double number) {
    comma();
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), "%.9g", number);
    // JSON has no NaN or infinities.
    out += (number == number && number - number == 0) ? buffer : "null";
  }
  void value(bool flag) {
    comma();
    out += flag ? "true" : "false";
  }
  void null() {
    comma();
    out += "null";
  }

 private:
  void open(char c) {
    comma();
    out += c;
    first = true;
  }
  void close(char c) {
    out += c;
    first = false;
  }
  void comma() {
    if (afterKey) {
      afterKey = false;
      return;
    }
    // open sets first, so a container's first item gets no comma; close clears it, so the next
    // sibling gets one.
    if (!first && !out.empty()) out += ',';
    first = false;
  }
  void string(const std::string& text) {
    out += '"';
    for (unsigned char c : text) {
      if (c == '"' || c == '\\') {
        out += '\\';
        out += static_cast<char>(c);
      } else if (c < 0x20 || c >= 0x7f) {
        char buffer[8];
        std::snprintf(buffer, sizeof(buffer), "\\u%04x", c);
        out += buffer;
      } else {
        out += static_cast<char>(c);
      }
    }
    out += '"';
  }

  std::string& out;
  bool first = true;
  bool afterKey = false;
};
