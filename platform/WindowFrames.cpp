/*
 * Reads a window's frame margins from its _NET_FRAME_EXTENTS property over Qt's own X11
 * connection. Told reads the property once, while Ask clears it, sends the window manager a
 * request and polls until the property returns or the time is up. Both consult the replaceable
 * source in the shared state first, and with one set they never touch the X server.
 */
#include "platform/WindowFrames.h"

#include <QGuiApplication>
#include <QWindow>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>
#include <xcb/xcb.h>

#include "platform/ModuleState.h"

namespace platform::WindowFrames {

namespace {

struct State {
  Source source;
};
ModuleState<State> state("platform.WindowFrames");

// Null without an application object or when Qt runs on a platform other than X11; both callers
// then return nothing.
xcb_connection_t* Connection() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
  const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
  std::free(reply);
  return atom;
}

// The 32-bit values of a property, empty when it is not set.
std::vector<uint32_t> Values(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type) {
  std::vector<uint32_t> values;
  // The length is counted in 32-bit units, so at most 1024 values are read. A property of another
  // type gives no values.
  xcb_get_property_reply_t* reply =
      xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, 1024), nullptr);
  if (reply && reply->format == 32) {
    const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply));
    // The value length is in bytes: 16 bytes make 4 values.
    values.assign(data, data + xcb_get_property_value_length(reply) / 4);
  }
  std::free(reply);
  return values;
}

xcb_window_t Root(xcb_connection_t* c) { return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root; }

std::optional<QMargins> Extents(xcb_connection_t* c, xcb_window_t window) {
  const std::vector<uint32_t> v = Values(c, window, Atom(c, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL);
  if (v.size() < 4) return std::nullopt;
  // The property's order is left, right, top, bottom, but QMargins takes left, top, right, bottom:
  // 1, 2, 30, 4 becomes QMargins(1, 30, 2, 4).
  return QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
}

// A window manager runs and answers a request for a frame's extents.
bool AnswersRequests(xcb_connection_t* c) {
  if (Values(c, Root(c), Atom(c, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW).empty()) return false;
  const xcb_atom_t request = Atom(c, "_NET_REQUEST_FRAME_EXTENTS");
  for (uint32_t supported : Values(c, Root(c), Atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM))
    if (supported == request) return true;
  return false;
}

}  // namespace

void SetSourceForTests(Source source) { state->source = std::move(source); }

std::optional<QMargins> Told(const QWindow* window) {
  // The -1 marks a plain read, with no wait asked for.
  if (state->source) return state->source(window, -1);
  xcb_connection_t* c = Connection();
  // The handle is checked first because winId() would create the native window if there were none.
  if (!c || !window || !window->handle()) return std::nullopt;
  return Extents(c, static_cast<xcb_window_t>(window->winId()));
}

std::optional<QMargins> Ask(const QWindow* window, int boundMs) {
  if (state->source) return state->source(window, boundMs);
  xcb_connection_t* c = Connection();
  // Without a manager that lists the request as supported, this returns at once instead of waiting
  // out boundMs.
  if (!c || !window || !window->handle() || !AnswersRequests(c)) return std::nullopt;
  const auto id = static_cast<xcb_window_t>(window->winId());
  const xcb_atom_t extents = Atom(c, "_NET_FRAME_EXTENTS");
  // What an earlier mapping left is no answer to this request.
  xcb_delete_property(c, id, extents);
  xcb_client_message_event_t message;
  std::memset(&message, 0, sizeof message);
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = id;
  message.type = Atom(c, "_NET_REQUEST_FRAME_EXTENTS");
  // The message names the window but goes to the root, where the window manager listens with these
  // masks.
  xcb_send_event(c, 0, Root(c), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&message));
  xcb_flush(c);
  // The answer is a property the window manager sets; it is read until it
  // is there (each read a round trip through the server).
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
  for (;;) {
    if (std::optional<QMargins> told = Extents(c, id)) return told;
    // Checked after the read, so even a bound of 0 reads once. The calling thread blocks
    // meanwhile.
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace platform::WindowFrames
