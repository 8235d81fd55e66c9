// The frame question asked of a stand-in window manager on the test's own X
// server: a prompt answer, a late one, none, and answers no window manager
// should give. Run once as is and once at QT_SCALE_FACTOR=2.
#include <gtest/gtest.h>
#include <poll.h>

#include <QApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>
#include <vector>

#include "qt/frame_extents.h"

namespace {

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
      nullptr);
  const xcb_atom_t atom = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  std::free(reply);
  return atom;
}

// What the stand-in publishes and how it answers.
struct Manners {
  bool checkWindow = true;   // names itself on the root window
  bool listsRequest = true;  // says it answers the question
  bool answers = true;
  std::chrono::milliseconds delay{0};
  xcb_atom_t type = XCB_ATOM_CARDINAL;
  std::uint8_t format = 32;
  // In units of the format: left, right, top, bottom when it is 32.
  std::vector<std::uint32_t> values{4, 6, 22, 10};
};

// Takes the root's substructure redirect, as a real window manager does, and
// answers the frame question on a thread of its own.
class StandInManager {
 public:
  explicit StandInManager(Manners manners) : manners_(std::move(manners)) {
    connection_ = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection_)) return;
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    request_ = internAtom(connection_, "_NET_REQUEST_FRAME_EXTENTS");
    extents_ = internAtom(connection_, "_NET_FRAME_EXTENTS");
    check_ = internAtom(connection_, "_NET_SUPPORTING_WM_CHECK");
    supported_ = internAtom(connection_, "_NET_SUPPORTED");
    const std::uint32_t redirect = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
    xcb_generic_error_t* error = xcb_request_check(
        connection_, xcb_change_window_attributes_checked(connection_, root_, XCB_CW_EVENT_MASK, &redirect));
    if (error) {
      std::free(error);
      return;
    }
    checkWindow_ = xcb_generate_id(connection_);
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, checkWindow_, root_, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    if (manners_.checkWindow) {
      xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, root_, check_, XCB_ATOM_WINDOW, 32, 1,
                          &checkWindow_);
    }
    std::vector<xcb_atom_t> names{check_, extents_};
    if (manners_.listsRequest) names.push_back(request_);
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, root_, supported_, XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(names.size()), names.data());
    // All of it is in place before the program asks.
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    ready_ = true;
    thread_ = std::thread([this] { serve(); });
  }

  ~StandInManager() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (ready_) {
      xcb_delete_property(connection_, root_, check_);
      xcb_delete_property(connection_, root_, supported_);
      const std::uint32_t none = 0;
      xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &none);
      xcb_destroy_window(connection_, checkWindow_);
      std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }
    xcb_disconnect(connection_);
  }
  StandInManager(const StandInManager&) = delete;
  StandInManager& operator=(const StandInManager&) = delete;

  bool ready() const { return ready_; }
  // The questions it received, and the window the last one named.
  int questions() const { return questions_; }
  xcb_window_t askedFor() const { return askedFor_; }

 private:
  void serve() {
    pollfd fd{xcb_get_file_descriptor(connection_), POLLIN, 0};
    while (!stop_) {
      poll(&fd, 1, 20);
      while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        if ((event->response_type & 0x7F) == XCB_CLIENT_MESSAGE) {
          const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
          if (message->type == request_) {
            askedFor_ = message->window;
            ++questions_;
            if (manners_.answers) answer(message->window);
          }
        }
        std::free(event);
      }
    }
  }

  void answer(xcb_window_t window) {
    // A window manager busy with other work answers late.
    if (manners_.delay.count() > 0) std::this_thread::sleep_for(manners_.delay);
    std::vector<std::uint16_t> shorts(manners_.values.begin(), manners_.values.end());
    const void* data = manners_.format == 16 ? static_cast<const void*>(shorts.data())
                                             : static_cast<const void*>(manners_.values.data());
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, extents_, manners_.type, manners_.format,
                        static_cast<std::uint32_t>(manners_.values.size()), data);
    xcb_flush(connection_);
  }

  Manners manners_;
  xcb_connection_t* connection_ = nullptr;
  xcb_window_t root_ = 0;
  xcb_window_t checkWindow_ = 0;
  xcb_atom_t request_ = 0, extents_ = 0, check_ = 0, supported_ = 0;
  bool ready_ = false;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<int> questions_{0};
  std::atomic<xcb_window_t> askedFor_{0};
};

struct Case {
  const char* what;
  Manners manners;
  int timeoutMs;
  bool asked;       // the program puts the question at all
  bool frameKnown;  // and takes the answer as the frame's margins
};

TEST(FrameExtents, TheWindowManagersAnswerIsTakenOnlyWhenItMakesSense) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "this test needs an X server";
  // Generous: a loaded machine must not turn a late answer into none.
  constexpr int kPatient = 20000;
  constexpr int kShort = 300;
  const Case cases[] = {
      {"a prompt answer", {}, kPatient, true, true},
      {"an answer well after the question", {.delay = std::chrono::milliseconds(150)}, kPatient, true, true},
      {"no window manager names itself", {.checkWindow = false}, kPatient, false, false},
      {"it does not list the question", {.listsRequest = false}, kPatient, false, false},
      {"it never answers", {.answers = false}, kShort, true, false},
      {"three margins", {.values = {4, 6, 22}}, kShort, true, false},
      {"sixteen-bit margins", {.format = 16, .values = {4, 0, 6, 0, 22, 0, 10, 0}}, kShort, true, false},
      {"margins of the wrong type", {.type = XCB_ATOM_ATOM}, kShort, true, false},
      {"a margin wider than any screen", {.values = {4, 6, 0xFFFFFFF0u, 10}}, kShort, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StandInManager manager(c.manners);
    ASSERT_TRUE(manager.ready()) << "the stand-in could not take the root window";
    QWidget window;
    window.resize(200, 100);
    const std::optional<QMargins> frame = porteno::requestFrameExtents(&window, c.timeoutMs);
    EXPECT_EQ(manager.questions() > 0, c.asked);
    if (c.asked) {
      EXPECT_EQ(manager.questions(), 1);
      EXPECT_EQ(manager.askedFor(), static_cast<xcb_window_t>(window.winId())) << "asked for another window";
    }
    ASSERT_EQ(frame.has_value(), c.frameKnown);
    if (!frame) continue;
    // Device pixels 4, 6, 22, 10 (left, right, top, bottom) in logical ones.
    const qreal ratio = window.devicePixelRatioF();
    if (ratio == 2) {
      EXPECT_EQ(*frame, QMargins(2, 11, 3, 5));
    } else {
      ASSERT_EQ(ratio, 1) << "run at a scale of 1 or 2";
      EXPECT_EQ(*frame, QMargins(4, 22, 6, 10));
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
