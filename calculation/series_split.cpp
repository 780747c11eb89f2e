#include "calculation/series_split.h"

#ifdef __linux__
#include <sched.h>
#endif

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace orbitane {

unsigned MachineThreads() {
#ifdef __linux__
  // The processors this process may run on (taskset, a container's share), not all the
  // machine's.
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof(set), &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
  return std::max(1u, std::thread::hardware_concurrency());
}

namespace {

struct Block {
  std::vector<SeriesRow> rows;
  bool ready = false;
};

class OrderedSeries {
 public:
  OrderedSeries(uint32_t count, unsigned threads, uint32_t blockRows)
      : count_(count),
        blockRows_(std::max(1u, blockRows)),
        blocks_((count + blockRows_ - 1) / blockRows_),
        window_(4 * threads),
        slots_(window_) {}

  void Run(unsigned threads, const SeriesComputerFactory& makeComputer, const SeriesRowTaker& take) {
    std::vector<std::thread> workers;
    for (unsigned w = 1; w < threads && w < blocks_; ++w)
      workers.emplace_back([this, w, &makeComputer] { Work(makeComputer(w)); });
    Lead(makeComputer(0), take);
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    changed_.notify_all();
    for (std::thread& t : workers) t.join();
  }

 private:
  // Claims the next block when one is free and within the window ahead of the one to hand on.
  bool Claim(uint32_t& block) {
    if (stop_ || next_ >= blocks_ || next_ >= taken_ + window_) return false;
    block = next_++;
    return true;
  }

  // The slot of a claimed block belongs to its thread alone until it is marked ready.
  void Compute(const SeriesRowComputer& computer, uint32_t block) {
    Block& slot = slots_[block % window_];
    const uint32_t first = block * blockRows_;
    const uint32_t rows = std::min(blockRows_, count_ - first);
    slot.rows.clear();
    slot.rows.reserve(rows);
    for (uint32_t r = 0; r < rows; ++r) {
      slot.rows.emplace_back();
      computer(first + r, slot.rows.back());
      if (slot.rows.back().status != EngineStatus::Ok) break;  // later rows would not be shown
    }
    {
      std::lock_guard lock(mutex_);
      slot.ready = true;
    }
    changed_.notify_all();
  }

  void Work(const SeriesRowComputer& computer) {
    for (;;) {
      uint32_t block = 0;
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return stop_ || next_ >= blocks_ || next_ < taken_ + window_; });
        if (!Claim(block)) return;
      }
      Compute(computer, block);
    }
  }

  // The calling thread: hands on every block ready in order, and computes blocks itself
  // while the next one to hand on is not ready.
  void Lead(const SeriesRowComputer& computer, const SeriesRowTaker& take) {
    std::unique_lock lock(mutex_);
    while (taken_ < blocks_) {
      Block& slot = slots_[taken_ % window_];
      if (slot.ready) {
        std::vector<SeriesRow> rows = std::move(slot.rows);
        slot.rows.clear();
        slot.ready = false;
        const uint32_t first = taken_ * blockRows_;
        lock.unlock();
        bool goOn = true;
        for (size_t r = 0; r < rows.size() && goOn; ++r) {
          goOn = take(first + static_cast<uint32_t>(r), rows[r]) && rows[r].status == EngineStatus::Ok;
        }
        lock.lock();
        if (!goOn) return;
        ++taken_;
        changed_.notify_all();
        continue;
      }
      uint32_t block = 0;
      if (Claim(block)) {
        lock.unlock();
        Compute(computer, block);
        lock.lock();
        continue;
      }
      changed_.wait(lock, [&] { return slots_[taken_ % window_].ready; });
    }
  }

  const uint32_t count_;
  const uint32_t blockRows_;
  const uint32_t blocks_;
  const uint32_t window_;
  std::vector<Block> slots_;
  std::mutex mutex_;
  std::condition_variable changed_;
  uint32_t next_ = 0;   // next block to claim
  uint32_t taken_ = 0;  // next block to hand on
  bool stop_ = false;
};

}  // namespace

void ComputeSeriesInOrder(uint32_t count, unsigned threads, uint32_t blockRows, const SeriesComputerFactory& makeComputer,
                          const SeriesRowTaker& take) {
  if (count == 0) return;
  threads = std::max(1u, threads);
  if (threads == 1) {
    // No thread, no block: the plain loop.
    const SeriesRowComputer computer = makeComputer(0);
    for (uint32_t i = 0; i < count; ++i) {
      SeriesRow row;
      computer(i, row);
      if (!take(i, row) || row.status != EngineStatus::Ok) return;
    }
    return;
  }
  OrderedSeries series(count, threads, blockRows);
  series.Run(threads, makeComputer, take);
}

}  // namespace orbitane
