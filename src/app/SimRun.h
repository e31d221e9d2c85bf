#pragma once
// One `sortie sim` run: set up from the options (a replay, when given, fixes the seed, frame time,
// screen, store, scene and input), then frame by frame (scripted or replayed input, the bot),
// checkpoints every 30 frames (recorded, or verified against the replay), and the finish (the
// summary, the recording, the closing line).
//
//   SimRun run(options, roots);
//   for (uint64_t f = 1; f <= run.frames(); ++f) {
//       if (!run.Frame(f)) break;
//       if (!run.Checkpoint(f)) return 1;
//   }
//   return run.Finish();
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/BattleStats.h"
#include "app/Options.h"
#include "platform/headless/HeadlessGame.h"
#include "platform/headless/InputScript.h"
#include "platform/headless/Replay.h"

namespace platform {
class RunTrace;
}

namespace sortie {

class PilotBot;

class SimRun {
  public:
    // Throws UsageError or std::runtime_error (a file that cannot be read, a bad --set).
    SimRun(const Options& options, const std::vector<std::string>& roots);
    ~SimRun();
    SimRun(const SimRun&) = delete;
    SimRun& operator=(const SimRun&) = delete;

    // Frames to run: --frames, or the replay's length unless --frames was given. An --until-scene
    // stop shortens it to the frame the run stopped at.
    uint64_t frames() const { return frames_; }

    // Runs frame `f` with its input. False once the run has stopped: the frame after the one in
    // which the --until-scene scene was first seen (its Start has run); that frame is the last.
    bool Frame(uint64_t f);
    // At every 30th frame and the last: the state hash is recorded, and with --verify compared to
    // the replay's. False (with the message on stderr) when it differs.
    bool Checkpoint(uint64_t f);
    // Writes the summary and the recording, prints the closing lines; returns the exit code.
    int Finish();

  private:
    uint64_t StateHash();
    void WriteSummary() const;

    const Options& options_;
    bool replaying_ = false;
    platform::Replay replay_;     // the one played back (when replaying)
    platform::Replay recording_;  // the one written by --record
    std::unique_ptr<platform::HeadlessGame> game_;
    std::unique_ptr<platform::RunTrace> trace_;
    platform::InputScript script_;  // scripted or replayed input
    std::unique_ptr<PilotBot> bot_;
    std::vector<platform::InputEvent> botEvents_;    // the bot's for the current frame
    platform::InputScript botScript_;                // applies them
    std::vector<platform::InputEvent> botRecorded_;  // all the bot's, for --record
    BattleStats pressure_;                           // sampled for the summary
    // Per template path, the most copies in a scene at once (for the scenes' declared pool sizes).
    std::map<std::string, size_t> poolPeaks_;
    int32_t battleScore_ = 0;  // the director's highest score seen, whatever the store says later
    uint64_t frames_ = 0;
    uint64_t untilFrame_ = 0;  // the frame in which the --until-scene scene was first seen
    size_t nextHash_ = 0;      // replay checkpoints before this one are behind us
};

}  // namespace sortie
