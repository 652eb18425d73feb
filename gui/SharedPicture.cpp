#include "SharedPicture.h"

#include <map>
#include <mutex>
#include <new>
#include <utility>

#include "ModuleInstance.h"

namespace VSTGUI {

namespace {

// A decoded picture and the number of shares of it that are out.
struct CachedPicture {
  DecodedPicture picture;
  long shares = 0;
};

// The module's cache, by module and resource number: the module is always
// this one in a plug-in, but a test program reads pictures from others. A
// map's elements stay where they are until erased, so a share points
// straight at its picture. Empty, the map holds no memory: a module without
// instances holds nothing here.
std::mutex cacheLock;
std::map<SharedPicture::Key, CachedPicture> cache;

}  // namespace

SharedPicture SharedPicture::take(int32_t resourceId) {
  // Only the low 16 bits name a resource, so 0x10080 is picture 128.
  const Key key(moduleInstance, resourceId & 0xFFFF);
  std::lock_guard<std::mutex> hold(cacheLock);
  auto found = cache.find(key);
  if (found == cache.end()) {
    // Decoded under the lock: an instance built at the same time on another
    // thread waits for this picture instead of decoding its own.
    // Out of memory for the cache's entry: no picture, as for a damaged
    // one, rather than an exception out of a bitmap's constructor.
    try {
      found = cache.emplace(key, CachedPicture()).first;
    } catch (const std::bad_alloc&) {
      return SharedPicture();
    }
    if (!decodeResourcePicture(key.second, found->second.picture)) {
      cache.erase(found);
      return SharedPicture();
    }
  }
  ++found->second.shares;
  return SharedPicture(key, &found->second.picture);
}

SharedPicture::SharedPicture(SharedPicture&& other) noexcept
    : key(other.key), picture(std::exchange(other.picture, nullptr)) {}

SharedPicture& SharedPicture::operator=(SharedPicture&& other) noexcept {
  if (this != &other) {
    release();
    key = other.key;
    picture = std::exchange(other.picture, nullptr);
  }
  return *this;
}

void SharedPicture::release() {
  if (!picture) return;
  picture = nullptr;
  DecodedPicture last;
  {
    std::lock_guard<std::mutex> hold(cacheLock);
    auto found = cache.find(key);
    if (found != cache.end() && --found->second.shares == 0) {
      last = found->second.picture;
      cache.erase(found);
    }
  }
  // Out of the cache, so nobody else can reach it: deleted without the lock.
  if (last.handle) deleteDecodedPicture(last);
}

}  // namespace VSTGUI
