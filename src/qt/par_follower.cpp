// The par of the game in play, off the input thread.
#include "qt/par_follower.h"

#include <utility>

#include "game/form1.h"

namespace porteno {

// The thread starts inside this initializer; thread_ is declared last so the mutex, condition and
// flags work() uses already exist.
ParFollower::ParFollower(const game::Form1& form, QObject* parent)
    : QObject(parent), form_(form), thread_([this] { work(); }) {}

ParFollower::~ParFollower() {
  {
    const std::lock_guard lock(mutex_);
    quit_ = true;
    // quit_ alone is seen only between searches; stop_ is what the running one is given to watch,
    // so join() need not wait for a full search.
    stop_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void ParFollower::follow() {
  const std::uint64_t before = follow_.ticket();
  std::optional<play::ParFollow::Job> job = follow_.look(form_);
  if (follow_.ticket() == before) return;
  {
    const std::lock_guard lock(mutex_);
    // Set under the same lock as job_, so work(), which clears stop_ as it takes a job, cannot
    // wipe out a stop meant for that job. An empty job also replaces one not yet begun.
    stop_ = true;
    job_ = std::move(job);
  }
  wake_.notify_one();
  emit changed(follow_.current());
}

bool ParFollower::searching() const {
  const std::lock_guard lock(mutex_);
  return running_ || job_.has_value();
}

void ParFollower::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return quit_ || job_.has_value(); });
    if (quit_) return;
    const play::ParFollow::Job job = std::move(*job_);
    job_.reset();
    stop_ = false;
    running_ = true;
    lock.unlock();

    const std::uint64_t ticket = job.ticket;
    const auto post = [this, ticket](const play::ParResult& result, bool final) {
      // Queued to this object's thread with the result copied, so follow_ is touched only there
      // and needs no lock.
      QMetaObject::invokeMethod(
          this, [this, ticket, result, final] { deliver(ticket, result, final); }, Qt::QueuedConnection);
    };
    play::ParLimits limits;
    limits.nodes = job.nodes;
    limits.stop = &stop_;
    limits.progress = [&post](const play::ParResult& result) { post(result, false); };
    const play::ParResult result = play::solvePar(job.position, limits);
    // A stopped search may be incomplete, so it posts no final result.
    if (!stop_) post(result, true);

    lock.lock();
    running_ = false;
  }
}

void ParFollower::deliver(std::uint64_t ticket, const play::ParResult& result, bool final) {
  // A result for a position the game has left behind is dropped.
  if (follow_.found(ticket, result, final)) emit changed(follow_.current());
}

}  // namespace porteno
