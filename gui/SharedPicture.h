// SharedPicture: one holder's share of a picture decoded from the module's
// resources, kept in a module-wide cache so that a picture is decoded once
// however many bitmaps, editors and plug-in instances show it.
//
// Decoding is the expensive part of showing a picture (the knob's film strip
// takes longer to decode than the whole editor takes to open and paint), and
// every instance of the plug-in in a process shows the same five pictures.
// So the cache keeps each decoded picture while anybody holds a share of it,
// and deletes it when the last share goes: a module whose instances are all
// gone holds no picture and no memory for one.
//
// Threads: hosts build and destroy instances on any thread (plug-in scans on
// worker threads, several instances at once), so take and release are safe
// from any thread; a lock guards the cache, and decoding runs under it, so
// that two instances built at the same time decode a picture once. The
// picture itself is never changed after decoding. Drawing from it (a bitmap
// selects it into a device context for the length of one draw call) happens
// on the user-interface thread only, one draw at a time, which is what lets
// several bitmaps share one platform picture; nothing may draw into it (a
// bitmap that is asked to be drawn in makes its own copy first, see
// CBitmap).
//
// Each holder (a CBitmap) belongs to one owner; the holder itself is not
// shared between threads, only the picture behind it.
#pragma once

#include <cstdint>
#include <utility>

namespace VSTGUI {

// A picture as the platform draws it; never changed after decoding.
struct DecodedPicture {
  void* handle = nullptr;  // the platform bitmap (an HBITMAP on Windows)
  int32_t width = 0;
  int32_t height = 0;
  bool noAlphaChannel = true;  // true for a picture without per-pixel alpha
  bool opaque = false;         // per-pixel alpha that is 255 everywhere
};

class SharedPicture {
 public:
  // Nothing held.
  SharedPicture() = default;
  // [any thread] A share of the picture numbered resourceId (its low 16
  // bits) in the module (moduleInstance): the cached one, or else the
  // resource decoded now. Holds nothing when the module has no such picture
  // or it cannot be decoded; a later take tries again.
  static SharedPicture take(int32_t resourceId);

  ~SharedPicture() { release(); }
  SharedPicture(SharedPicture&& other) noexcept;
  SharedPicture& operator=(SharedPicture&& other) noexcept;
  SharedPicture(const SharedPicture&) = delete;
  SharedPicture& operator=(const SharedPicture&) = delete;

  // [any thread] Gives the share back; the last one deletes the picture.
  void release();

  // The picture, or null when nothing is held.
  const DecodedPicture* get() const { return picture; }
  explicit operator bool() const { return picture != nullptr; }

  // A picture's place in the cache: the module that holds the resource,
  // and its number.
  typedef std::pair<const void*, int32_t> Key;

 private:
  SharedPicture(const Key& key, const DecodedPicture* picture) : key(key), picture(picture) {}

  Key key;
  const DecodedPicture* picture = nullptr;
};

// The platform half, beside CBitmap's drawing (CBitmap_win.cpp).
//
// Decodes the module's picture resourceId (its low 16 bits): a PNG resource,
// or else a plain bitmap resource. False, with nothing made, when neither
// exists or the PNG cannot be decoded completely.
bool decodeResourcePicture(int32_t resourceId, DecodedPicture& picture);
// Decodes a PNG picture held in memory (size bytes at data, only read), the
// way decodeResourcePicture decodes a PNG resource: false, with nothing
// made, for anything that is not a complete PNG picture.
bool decodePngPicture(const void* data, uint32_t size, DecodedPicture& picture);
// Deletes a picture that decodeResourcePicture made.
void deleteDecodedPicture(DecodedPicture& picture);

}  // namespace VSTGUI
