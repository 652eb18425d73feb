// The bitmap's portable half: construction from the module's pictures, the
// shared picture's hand-over, and loading. The platform halves draw, and
// delete and copy the platform's pictures.
#include "CBitmap.h"

namespace VSTGUI {

CBitmap::CBitmap(int32_t resourceId) : resourceId(resourceId) {
  loadFromResource(resourceId);
  transparentColor = kTransparentCColor;
}

CBitmap::CBitmap(int32_t resourceId, SharedPictureTag) : resourceId(resourceId) {
  sharedPicture = SharedPicture::take(resourceId);
  // Like a bitmap whose own loading failed: no picture, no alpha.
  noAlphaChannel = false;
  if (sharedPicture) show(*sharedPicture.get());
}

CBitmap::CBitmap() = default;

CBitmap::~CBitmap() { dispose(); }

void CBitmap::dispose() {
  // A shared picture is the cache's to delete, when its last share goes.
  if (sharedPicture)
    sharedPicture.release();
  else if (handle)
    deletePicture(handle);
  if (mask) deletePicture(mask);
  handle = mask = nullptr;
  noAlphaChannel = false;
  opaque = false;
  width = height = 0;
}

void CBitmap::show(const DecodedPicture& picture) {
  handle = picture.handle;
  width = picture.width;
  height = picture.height;
  noAlphaChannel = picture.noAlphaChannel;
  opaque = picture.opaque;
}

void* CBitmap::getHandleToDrawIn() {
  if (sharedPicture) {
    void* copy = copyPicture(handle);
    if (!copy) return nullptr;
    // The share goes back; the copy is this bitmap's own from now on.
    sharedPicture.release();
    handle = copy;
  }
  // What is drawn in it may be anything, transparent pixels included: from
  // now on the picture is blended as it is.
  opaque = false;
  return handle;
}

bool CBitmap::loadFromResource(int32_t id) {
  dispose();
  DecodedPicture picture;
  if (!decodeResourcePicture(id, picture)) return false;
  show(picture);
  return true;
}

bool CBitmap::loadFromPath(const char* /*path*/) {
  dispose();
  return false;
}

}  // namespace VSTGUI
