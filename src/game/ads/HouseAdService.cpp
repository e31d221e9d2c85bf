/*
 * Plays both ad services with one shared panel and one banner, described in overlay_ for the host
 * to draw. A show request that passes its availability check stores its callback and goes through
 * OpenPanel; Tick then advances the countdown, and either Tick or a press on the close button
 * reaches EndPanel, which answers the request. Because the three request kinds share the panel, an
 * open one makes the others unavailable. Texts are kept as key and English pairs, so WriteTexts
 * can write them again when the language changes.
 */
#include "game/ads/HouseAdService.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "engine/core/Format.h"

namespace game {

namespace {
constexpr std::string_view kConsentKey = "ads.consent";
constexpr int32_t kConsentHouseAdsOnly = 0;

// Leaves `out` untouched when the word is not one of the six accepted.
bool ParseFlag(std::string_view v, bool& out) {
    if (v == "1" || v == "true" || v == "on") return out = true, true;
    if (v == "0" || v == "false" || v == "off") return out = false, true;
    return false;
}

bool ParseSeconds(std::string_view v, float& out) {
    std::string s(v);
    char* end = nullptr;
    double d = std::strtod(s.c_str(), &end);
    // The number must use up the whole text, so "3" and "2.5" pass while "3s", an empty value, a
    // negative one, infinity and NaN are refused.
    if (s.empty() || end != s.c_str() + s.size() || !std::isfinite(d) || d < 0) return false;
    out = static_cast<float>(d);
    return true;
}

bool Inside(const engine::Rect& r, float x, float y) {
    return x >= r.x && x <= r.x + r.width && y >= r.y && y <= r.y + r.height;
}
}  // namespace

bool HouseAdService::ApplySetting(std::string_view setting, Settings& settings, std::string* error) {
    const size_t eq = setting.find('=');
    const std::string_view name = setting.substr(0, eq);
    const std::string_view value = eq == std::string_view::npos ? std::string_view() : setting.substr(eq + 1);
    // Changes go to a copy that replaces `settings` only at the end, so a refused value leaves the
    // caller's settings as they were.
    Settings next = settings;
    bool ok = eq != std::string_view::npos;
    if (!ok) {
    } else if (name == "fill") {
        ok = value == "all" || value == "none";
        // Any word but "all" turns the three flags off in the copy, but only "none" lets that copy
        // be kept.
        next.bannerFill = next.interstitialFill = next.rewardedFill = value == "all";
    } else if (name == "banner") {
        ok = ParseFlag(value, next.bannerFill);
    } else if (name == "interstitial") {
        ok = ParseFlag(value, next.interstitialFill);
    } else if (name == "rewarded") {
        ok = ParseFlag(value, next.rewardedFill);
    } else if (name == "interstitial-close") {
        ok = ParseSeconds(value, next.interstitialCloseAfter);
    } else if (name == "rewarded-length") {
        ok = ParseSeconds(value, next.rewardedLength);
    } else {
        if (error) {
            error->assign("unknown ad setting \"").append(name);
            error->append("\" (fill, banner, interstitial, rewarded, interstitial-close, rewarded-length)");
        }
        return false;
    }
    if (!ok) {
        if (error) error->assign("bad ad setting \"").append(setting).append("\"");
        return false;
    }
    settings = next;
    return true;
}

HouseAdService::HouseAdService(engine::Store& store, Settings settings) : store_(store), settings_(settings) {
    Layout();
}

void HouseAdService::SetScreenSize(int width, int height) {
    // A zero or negative size, as a minimised window may report, becomes 1 so that the layout
    // never works with an empty output.
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
    Layout();
}

// Must run again after any change of the output size, banner position or banner type, since the
// rectangles are stored and HandlePress tests against them.
void HouseAdService::Layout() {
    const float w = static_cast<float>(width_), h = static_cast<float>(height_);
    float bh = 50;
    if (bannerType_ == BannerType::SmartBanner)
        bh = height_ <= 400 ? 32.0f : (height_ <= 720 ? 50.0f : 90.0f);
    overlay_.banner.rect = {0, bannerPosition_ == BannerPosition::Top ? h - bh : 0, w, bh};
    overlay_.panel.rect = {0, 0, w, h};
    // The close button is a square of 8% of the height, at least 44 px, set half its side in from
    // the right and bottom edges. At 1280 x 720 the side is 57.6 rounded to 58, and its corner
    // lies at (1193, 633).
    const float side = std::round(std::max(44.0f, h * 0.08f));
    overlay_.panel.closeRect = {w - side * 1.5f, h - side * 1.5f, side, side};
}

void HouseAdService::Initialize() {
    if (initialized_) return;
    initialized_ = true;
    // Our own setting: house ads never personalise, so the answer is fixed; it is written so that
    // the store shows what the ads run under.
    if (store_.GetInt(kConsentKey, -1) < 0) store_.SetInt(kConsentKey, kConsentHouseAdsOnly);
}

void HouseAdService::ShowBanner(BannerPosition position, BannerType type) {
    bannerPosition_ = position;
    bannerType_ = type;
    Layout();
    // With the banner fill off this also hides a banner that was already up.
    overlay_.banner.visible = settings_.bannerFill;
    WriteTexts();
}

void HouseAdService::SetStrings(const engine::Strings* strings) {
    strings_ = strings;
    stringsGeneration_ = strings ? strings->generation() : 0;
    WriteTexts();
}

// Falls back to the built-in English when there is no strings file or it lacks the key.
std::string_view HouseAdService::Say(Text t) const {
    return strings_ && strings_->Has(t.key) ? strings_->Get(t.key) : std::string_view(t.english);
}

void HouseAdService::WriteTexts() {
    overlay_.banner.text.assign(
        Say({"ads.banner", "Sortie house ad: every full 100 points is a decoration"}));
    overlay_.panel.title.assign(Say(title_));
    overlay_.panel.body.assign(Say(body_));
    // Forgetting the second last shown makes ShowCountdown write its text again even when the
    // number has not changed, which a language change needs.
    countdownShown_ = -1;
    if (panelShowing()) ShowCountdown();
}

void HouseAdService::HideBanner() {
    overlay_.banner.visible = false;
}

bool HouseAdService::IsRewardedVideoAvailable() const {
    return initialized_ && settings_.rewardedFill && !panelShowing();
}

bool HouseAdService::IsInterstitialAvailable() const {
    return initialized_ && settings_.interstitialFill && !panelShowing();
}

bool HouseAdService::IsReady(std::string_view) const {
    return settings_.rewardedFill && !panelShowing();
}

void HouseAdService::ShowRewardedVideo(std::function<void(bool)> onComplete) {
    // The check comes before the callback is stored, so a refused request cannot overwrite the
    // callback of the panel that is open.
    if (!IsRewardedVideoAvailable()) {
        if (onComplete) onComplete(false);
        return;
    }
    rewardedDone_ = std::move(onComplete);
    OpenPanel(AdOverlay::PanelKind::RewardedVideo, {"ads.videoTitle", "Rewarded video"},
              {"ads.video20", "Watch to the end for 20 decorations"});
}

void HouseAdService::ShowInterstitial(std::function<void()> onClosed) {
    if (!IsInterstitialAvailable()) {
        if (onClosed) onClosed();
        return;
    }
    interstitialClosed_ = std::move(onClosed);
    OpenPanel(AdOverlay::PanelKind::Interstitial, {"ads.interstitialTitle", "Sortie"},
              {"ads.interstitialBody", "Seventeen jets, from the F86 to the F35A"});
}

void HouseAdService::Show(std::string_view placementId, ShowOptions options) {
    if (!IsReady(placementId)) {
        if (options.resultCallback) options.resultCallback(ShowResult::Failed);
        return;
    }
    placementDone_ = std::move(options.resultCallback);
    OpenPanel(AdOverlay::PanelKind::RewardedVideo, {"ads.videoTitle", "Rewarded video"},
              {"ads.video10", "Watch to the end for 10 decorations"});
}

// The kind and the zeroed clock must be set before WriteTexts, which writes the countdown only if
// a panel is showing and computes it from both. With a close delay of 0 an interstitial can
// therefore be closed as soon as it opens.
void HouseAdService::OpenPanel(AdOverlay::PanelKind kind, Text title, Text body) {
    AdOverlay::Panel& p = overlay_.panel;
    p.kind = kind;
    title_ = title;
    body_ = body;
    panelElapsed_ = 0;
    overlay_.muteGame = true;
    WriteTexts();
}

void HouseAdService::ShowCountdown() {
    AdOverlay::Panel& p = overlay_.panel;
    const bool video = p.kind == AdOverlay::PanelKind::RewardedVideo;
    const float total = video ? settings_.rewardedLength : settings_.interstitialCloseAfter;
    const float left = std::max(0.0f, total - static_cast<float>(panelElapsed_));
    p.secondsLeft = left;
    // A video can be left at any time, at the cost of its reward; an interstitial only once its
    // wait is over.
    p.closeEnabled = video || left <= 0;
    if (left <= 0) {
        p.countdown.clear();
        countdownShown_ = -1;
        return;
    }
    // Rounded up, so 2.6 seconds left reads as 3 and the text never says 0; at zero it is cleared
    // above instead.
    const int32_t seconds = static_cast<int32_t>(std::ceil(left));
    if (seconds == countdownShown_) return;  // written once a second, not every frame
    countdownShown_ = seconds;
    const std::string_view pattern =
        video ? Say({"ads.rewardIn", "Reward in {n} s"}) : Say({"ads.closeIn", "Close in {n} s"});
    p.countdown =
        engine::Strings::Substitute(pattern, {{"n", std::string(engine::NumberText(seconds).view())}});
}

void HouseAdService::Tick(double seconds) {
    // Checked before the early return below, so the banner follows a language change even while no
    // panel shows.
    if (strings_ && strings_->generation() != stringsGeneration_) {
        stringsGeneration_ = strings_->generation();
        WriteTexts();
    }
    if (!panelShowing()) return;
    panelElapsed_ += seconds;
    ShowCountdown();
    // Only a video ends by itself; an interstitial stays up until its close button is pressed. A
    // length of 0 ends the video at the first Tick after it opens.
    if (overlay_.panel.kind == AdOverlay::PanelKind::RewardedVideo &&
        panelElapsed_ >= settings_.rewardedLength)
        EndPanel(true);
}

bool HouseAdService::HandlePress(float x, float y) {
    if (panelShowing()) {
        // The flag matters only to the two video kinds, where a close press means the end was not
        // reached; an interstitial's callback takes no result.
        if (overlay_.panel.closeEnabled && Inside(overlay_.panel.closeRect, x, y)) EndPanel(false);
        return true;
    }
    return overlay_.banner.visible && Inside(overlay_.banner.rect, x, y);
}

void HouseAdService::EndPanel(bool watchedToEnd) {
    // Clear first: a callback may open the next ad (or load a scene that asks for a banner).
    overlay_.panel.kind = AdOverlay::PanelKind::None;
    overlay_.panel.countdown.clear();
    countdownShown_ = -1;
    overlay_.muteGame = false;
    // All three callbacks are moved into locals before the first one runs. If that callback opens
    // another ad, the new request's callback is stored in an empty member and is not called by the
    // rest of this method.
    auto rewarded = std::exchange(rewardedDone_, nullptr);
    auto interstitial = std::exchange(interstitialClosed_, nullptr);
    auto placement = std::exchange(placementDone_, nullptr);
    if (rewarded) rewarded(watchedToEnd);
    if (interstitial) interstitial();
    if (placement) placement(watchedToEnd ? ShowResult::Finished : ShowResult::Skipped);
}

}  // namespace game
