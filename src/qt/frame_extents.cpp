// What frame the window manager will put round a window, asked before it maps.
#include "qt/frame_extents.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "qt/qt_host.h"

namespace porteno {

namespace {

struct FreeReply {
  void operator()(void* reply) const { std::free(reply); }
};

xcb_intern_atom_cookie_t intern(xcb_connection_t* connection, const char* name) {
  return xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(std::strlen(name)), name);
}

xcb_atom_t atom(xcb_connection_t* connection, xcb_intern_atom_cookie_t cookie) {
  const std::unique_ptr<xcb_intern_atom_reply_t, FreeReply> reply(
      xcb_intern_atom_reply(connection, cookie, nullptr));
  return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// A property of 32-bit values, empty when it is not set as that type.
std::vector<std::uint32_t> values(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                                  xcb_atom_t type, std::uint32_t most) {
  const std::unique_ptr<xcb_get_property_reply_t, FreeReply> reply(xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, window, property, type, 0, most), nullptr));
  if (!reply || reply->type != type || reply->format != 32) return {};
  const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
  const int length = xcb_get_property_value_length(reply.get()) / 4;
  return std::vector<std::uint32_t>(data, data + length);
}

}  // namespace

std::optional<QMargins> requestFrameExtents(QWidget* window, int timeoutMs) {
  const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
  if (!connection) return std::nullopt;
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;

  // Only a window manager that says it answers is asked: without one the
  // question would wait for nothing.
  // The names go out together: one round trip to the server, not four.
  const std::array<xcb_intern_atom_cookie_t, 4> cookies{
      intern(connection, "_NET_REQUEST_FRAME_EXTENTS"), intern(connection, "_NET_FRAME_EXTENTS"),
      intern(connection, "_NET_SUPPORTING_WM_CHECK"), intern(connection, "_NET_SUPPORTED")};
  const xcb_atom_t request = atom(connection, cookies[0]);
  const xcb_atom_t extents = atom(connection, cookies[1]);
  const xcb_atom_t check = atom(connection, cookies[2]);
  const xcb_atom_t supportedAtoms = atom(connection, cookies[3]);
  if (values(connection, root, check, XCB_ATOM_WINDOW, 1).empty()) {
    return std::nullopt;
  }
  const std::vector<std::uint32_t> supported = values(connection, root, supportedAtoms, XCB_ATOM_ATOM, 1024);
  if (std::find(supported.begin(), supported.end(), request) == supported.end()) return std::nullopt;

  const auto id = static_cast<xcb_window_t>(window->winId());
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = id;
  message.type = request;
  xcb_send_event(connection, 0, root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&message));
  xcb_flush(connection);

  QElapsedTimer waited;
  waited.start();
  do {
    const std::vector<std::uint32_t> found = values(connection, id, extents, XCB_ATOM_CARDINAL, 4);
    if (found.size() == 4) {
      // Left, right, top, bottom in device pixels. A margin wider than any
      // screen is no frame: it would not even fit the window's coordinates.
      const auto beyond = [](std::uint32_t pixels) { return pixels > std::uint32_t{kLargestScreenPixels}; };
      if (std::any_of(found.begin(), found.end(), beyond)) return std::nullopt;
      const qreal ratio = window->devicePixelRatioF() > 0 ? window->devicePixelRatioF() : 1;
      auto logical = [ratio](std::uint32_t pixels) { return qRound(pixels / ratio); };
      return QMargins(logical(found[0]), logical(found[2]), logical(found[1]), logical(found[3]));
    }
    QThread::msleep(5);
  } while (waited.elapsed() < timeoutMs);
  return std::nullopt;
}

}  // namespace porteno
