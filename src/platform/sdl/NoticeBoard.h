#pragma once
// The notices waiting for the window's foot line: shown one after another in the order posted,
// each for its own seconds from the moment it is first drawn (so one posted while the window
// opens is seen for all of them), written in the language chosen when it is drawn. A notice
// already waiting is not queued again (the one shown starts its time again); when too many wait,
// the oldest waiting one goes.
#include <string>
#include <vector>

#include "engine/core/Notices.h"
#include "engine/ui/Strings.h"

namespace platform {

class NoticeBoard {
  public:
    static constexpr size_t kMostWaiting = 4;  // besides the one shown

    void Post(engine::NoticeText text, float seconds);
    // The line to draw at `now` (seconds of real time), "" when there is none. The text is written
    // again only when the notice or the language changes.
    const std::string& Line(double now, const engine::Strings& strings);
    size_t waiting() const { return notices_.empty() ? 0 : notices_.size() - 1; }

  private:
    struct Posted {
        engine::NoticeText text;
        float seconds = 6;
    };
    std::vector<Posted> notices_;  // the first is shown (since shownSince_), the rest wait
    double shownSince_ = -1;       // -1: the first is not drawn yet
    std::string line_;             // the first one written out, in the language of generation_
    uint32_t generation_ = 0;
};

}  // namespace platform
