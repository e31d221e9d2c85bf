/*
 * Queues notices and hands out the text of the front one, the one on screen. Post appends, or
 * restarts the front one's time; Line drops a front notice whose time is over, starts the next
 * one's time and rewrites the text when needed.
 */
#include "platform/sdl/NoticeBoard.h"

#include <utility>

namespace platform {

void NoticeBoard::Post(engine::NoticeText text, float seconds) {
    for (size_t n = 0; n < notices_.size(); ++n)
        if (notices_[n].text.key == text.key && notices_[n].text.values == text.values) {
            if (n == 0) shownSince_ = -1;  // the one shown: its time starts again
            return;
        }
    // Index 0 is on screen, so the oldest waiting one is at 1.
    if (notices_.size() > kMostWaiting) notices_.erase(notices_.begin() + 1);
    notices_.push_back({std::move(text), seconds});
}

const std::string& NoticeBoard::Line(double now, const engine::Strings& strings) {
    while (!notices_.empty() && shownSince_ >= 0 && now > shownSince_ + notices_.front().seconds) {
        notices_.erase(notices_.begin());
        // Gives the next notice its full time and ends the loop, so one call drops at most one.
        shownSince_ = -1;
    }
    if (notices_.empty()) {
        line_.clear();
        return line_;
    }
    if (shownSince_ < 0 || generation_ != strings.generation()) {
        line_ = strings.Fill(notices_.front().text.key, notices_.front().text.values);
        generation_ = strings.generation();
    }
    if (shownSince_ < 0) shownSince_ = now;
    return line_;
}

}  // namespace platform
