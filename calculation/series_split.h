// A series of epochs computed on several threads and handed on in order.
//
// The epochs are cut into blocks of consecutive rows; every thread (the calling one among
// them) takes the next free block, computes its rows with its own row computer and marks it
// ready. Only the calling thread hands rows on, in the order of the series, so progress,
// cancel and the writers see exactly what a one-thread run shows them. A few blocks at most
// are computed ahead of the one being handed on, so memory stays bounded whatever the
// length of the series.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "calculation/calculation_run.h"

namespace orbitane {

// One computed epoch; a failing status ends the series there.
struct SeriesRow {
  EngineStatus status = EngineStatus::Ok;
  bool voidsEarlierRows = false;  // the failure also voids what was handed on before
  ResultsRow cells;
  EpochValues values;
};

// Computes the row of one epoch index. One per thread: it may keep an engine of its own.
using SeriesRowComputer = std::function<void(uint32_t index, SeriesRow& row)>;
// Makes the computer of thread `worker` (0 is the calling thread); called on that thread.
using SeriesComputerFactory = std::function<SeriesRowComputer(unsigned worker)>;
// Takes each row in order on the calling thread; false stops the series.
using SeriesRowTaker = std::function<bool(uint32_t index, SeriesRow& row)>;

// Threads the machine offers (at least 1).
unsigned MachineThreads();

// Runs rows 0 .. count - 1 on `threads` threads (1: everything on the calling thread) in
// blocks of `blockRows`. Returns when every row was taken, or the taker or a failing row
// stopped the series; no thread it started is left running.
void ComputeSeriesInOrder(uint32_t count, unsigned threads, uint32_t blockRows, const SeriesComputerFactory& makeComputer,
                          const SeriesRowTaker& take);

}  // namespace orbitane
