#pragma once
// Short messages for the player, shown in the window for a few seconds (a damaged save moved
// aside, no sound device, a settings file with errors, progress cleared and how to bring it back).
// Game and engine code reach it through World::GetService<Notices>(); where there is none
// (headless runs) nothing is shown. What is posted also goes to the log by whoever posts it.
//
// A notice is a key of the strings file with the values of its named placeholders ("{path}"),
// not a finished text: the window writes it in the language chosen when it is drawn, so a notice
// posted before the settings are read still comes out in the player's language.
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct NoticeText {
    std::string key;
    std::vector<std::pair<std::string, std::string>> values;  // placeholder name, value

    NoticeText() = default;
    NoticeText(std::string k, std::vector<std::pair<std::string, std::string>> v = {})
        : key(std::move(k)), values(std::move(v)) {}
    bool empty() const { return key.empty(); }
};

class Notices {
  public:
    virtual ~Notices() = default;
    virtual void Post(NoticeText text, float seconds = 6) = 0;
};

}  // namespace engine
