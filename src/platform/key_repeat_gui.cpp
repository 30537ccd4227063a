#include "platform/key_repeat.h"

#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>
// The C header names a field "explicit", a word C++ keeps for itself.
#define explicit xkb_explicit
#include <xcb/xkb.h>
#undef explicit

void AskForDetectableAutoRepeat() {
  auto* X11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                                 : nullptr;
  xcb_connection_t* Connection = X11 != nullptr ? X11->connection() : nullptr;
  if (Connection == nullptr) return;
  // A request to a missing extension would close the connection.
  const xcb_query_extension_reply_t* Xkb = xcb_get_extension_data(Connection, &xcb_xkb_id);
  if (Xkb == nullptr || !Xkb->present) return;
  constexpr uint32_t Detectable = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
  const xcb_xkb_per_client_flags_cookie_t Cookie = xcb_xkb_per_client_flags(
      Connection, XCB_XKB_ID_USE_CORE_KBD, Detectable, Detectable, 0, 0, 0);
  // Waited for, so that the flag holds before the first key event; a server
  // that refuses leaves the keys as they were.
  xcb_generic_error_t* Error = nullptr;
  std::free(xcb_xkb_per_client_flags_reply(Connection, Cookie, &Error));
  std::free(Error);
}
