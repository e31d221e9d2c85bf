#pragma once
// Short messages for the player, shown in the window for a few seconds (a damaged save moved
// aside, no sound device, a settings file with errors, progress cleared and how to bring it back).
// Game and engine code reach it through World::GetService<Notices>(); where there is none
// (headless runs) nothing is shown. What is posted also goes to the log by whoever posts it.
#include <string>

namespace engine {

class Notices {
  public:
    virtual ~Notices() = default;
    virtual void Post(std::string text, float seconds = 6) = 0;
};

}  // namespace engine
