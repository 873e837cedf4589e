/*
 * Bridges C++ to the page's JavaScript: small EM_JS functions call hooks on window if the page has
 * defined them and otherwise do nothing, while thin wrappers pass them C strings.
 */
#include "hosts/web/Page.h"

#include <emscripten.h>
#include <emscripten/html5.h>

namespace {

// clang-format off
EM_JS(void, lumorra_page_message, (const char* text), {
  if (window.lumorraShowMessage) window.lumorraShowMessage(UTF8ToString(text));
});
// clang-format on

// clang-format off
EM_JS(void, lumorra_page_ended, (), {
  if (window.lumorraShowEnded) window.lumorraShowEnded();
});
// clang-format on

// clang-format off
EM_JS(void, lumorra_page_toast, (const char* text), {
  if (window.lumorraShowToast) window.lumorraShowToast(UTF8ToString(text));
});
// clang-format on

// clang-format off
EM_JS(void, lumorra_page_on_hide, (), {
  window.addEventListener("pagehide", () => Module._lumorra_page_hidden());
});
// clang-format on

// clang-format off
EM_JS(void, lumorra_page_first_frame, (), {
  if (Module.firstFrameMs == null) Module.firstFrameMs = performance.now();
});
// clang-format on

// clang-format off
EM_JS(int, lumorra_page_query, (const char* name, char* out, int size), {
  const v = new URLSearchParams(location.search).get(UTF8ToString(name));
  if (v === null) return 0;
  stringToUTF8(v, out, size);
  return 1;
});
// clang-format on

}  // namespace

namespace page {

// The script copies the text during the call, so the pointer need not outlive it.
void showMessage(const std::string& text) { lumorra_page_message(text.c_str()); }
void showToast(const std::string& text) { lumorra_page_toast(text.c_str()); }
void showEnded() { lumorra_page_ended(); }
// Every call adds another listener, so call it once.
void listenForPageHide() { lumorra_page_on_hide(); }
// Only the first call stores a time; later ones leave it.
void markFirstFrame() { lumorra_page_first_frame(); }

// In CSS pixels: a width of 400 at pixel ratio 2.5 means 1000 device pixels.
void canvasCssSize(double& width, double& height) {
    emscripten_get_element_css_size("#canvas", &width, &height);
}

double devicePixelRatio() { return emscripten_get_device_pixel_ratio(); }

// Values are cut to 127 bytes plus the terminator; "?seed=" and no seed both give "".
std::string queryParameter(const std::string& name) {
    char value[128] = {};
    return lumorra_page_query(name.c_str(), value, int(sizeof value)) ? value : "";
}

}  // namespace page
