// The par of the game in play, searched on a thread of its own so the input
// never waits for it, and searched again from where the game stands after each cut.
#pragma once

#include <QObject>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>

#include "play/par.h"
#include "play/par_follow.h"

namespace game {
class Form1;
}

namespace porteno {

class ParFollower : public QObject {
  Q_OBJECT

 public:
  explicit ParFollower(const game::Form1& form, QObject* parent = nullptr);
  ~ParFollower() override;
  ParFollower(const ParFollower&) = delete;
  ParFollower& operator=(const ParFollower&) = delete;

  // Looks at the game after a handler: a position not followed yet ends the
  // search in hand, whose result is then dropped, and starts its own as
  // play::ParFollow decides. What needs no search is told at once.
  void follow();

  // What is known of the position in play so far.
  const play::ParResult& current() const { return follow_.current(); }
  // Nothing more will be told of it.
  bool settled() const { return follow_.settled(); }
  // The cuts the game had made at it: 0 at the layout's start.
  int cuts() const { return follow_.cuts(); }
  // Whether a search is given or running; its result may still wait in the event queue.
  bool searching() const;

 signals:
  // On the input thread, for the position in play only: each narrower range, then the end.
  void changed(const play::ParResult& result);

 private:
  void work();
  void deliver(std::uint64_t ticket, const play::ParResult& result, bool final);

  const game::Form1& form_;
  play::ParFollow follow_;

  // Shared with the search's thread.
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<play::ParFollow::Job> job_;
  bool quit_ = false;
  std::atomic<bool> stop_{false};
  bool running_ = false;
  std::thread thread_;
};

}  // namespace porteno
