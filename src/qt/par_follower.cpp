// The par of the game in play, off the input thread.
#include "qt/par_follower.h"

#include <algorithm>
#include <utility>

#include "game/form1.h"

namespace porteno {

namespace {

bool samePosition(const play::ParPosition& a, const play::ParPosition& b) {
  if (a.areas != b.areas || a.boardArea != b.boardArea || a.next != b.next || a.cutsLeft != b.cutsLeft ||
      a.blocks.size() != b.blocks.size())
    return false;
  for (std::size_t i = 0; i < a.blocks.size(); ++i) {
    const play::ParBlock& x = a.blocks[i];
    const play::ParBlock& y = b.blocks[i];
    if (x.left != y.left || x.top != y.top || x.right != y.right || x.bottom != y.bottom ||
        x.colour != y.colour)
      return false;
  }
  return true;
}

}  // namespace

ParFollower::ParFollower(const game::Form1& form, QObject* parent)
    : QObject(parent), form_(form), thread_([this] { work(); }) {}

ParFollower::~ParFollower() {
  {
    const std::lock_guard lock(mutex_);
    quit_ = true;
    stop_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void ParFollower::follow() {
  play::ParPosition position = play::positionOf(form_);
  if (followed_ && samePosition(*followed_, position)) return;
  // One cut after a proven position: a solution from here would be one from
  // there with a cut less, so the par is at least the old one less one.
  if (followed_ && current_.state == play::ParResult::State::Proven &&
      position.blocks.size() == followed_->blocks.size() + 1 && position.cutsLeft + 1 == followed_->cutsLeft)
    position.atLeast = current_.low - 1;
  followed_ = position;
  ++ticket_;
  play::ParResult quick = play::quickPar(position);
  if (quick.state == play::ParResult::State::Open) quick.low = std::max(quick.low, position.atLeast);
  {
    const std::lock_guard lock(mutex_);
    stop_ = true;
    job_.reset();
    if (quick.state == play::ParResult::State::Open) {
      job_ = std::move(position);
      jobTicket_ = ticket_;
      searching_ = true;
    }
  }
  wake_.notify_one();
  current_ = quick;
  emit changed(current_);
}

void ParFollower::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return quit_ || job_.has_value(); });
    if (quit_) return;
    const play::ParPosition position = std::move(*job_);
    const std::uint64_t ticket = jobTicket_;
    job_.reset();
    stop_ = false;
    lock.unlock();

    const auto post = [this, ticket](const play::ParResult& result) {
      QMetaObject::invokeMethod(
          this, [this, ticket, result] { deliver(ticket, result); }, Qt::QueuedConnection);
    };
    play::ParLimits limits;
    limits.nodes = play::kPlayNodes;
    limits.stop = &stop_;
    limits.progress = post;
    const play::ParResult result = play::solvePar(position, limits);
    if (!stop_) post(result);

    lock.lock();
    if (!job_) searching_ = false;
  }
}

void ParFollower::deliver(std::uint64_t ticket, const play::ParResult& result) {
  // A result for a position the game has left behind is dropped.
  if (ticket != ticket_) return;
  current_ = result;
  emit changed(current_);
}

}  // namespace porteno
