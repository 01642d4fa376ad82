#include "platform/core/background_jobs.h"
#include "solver/board_maker.h"

// The jobs of the browser's worker module: making boards.
void bivo::RegisterWorkerJobs() {
    BivoBoardMaker::RegisterJob();
}
