/*
 * Update picks the current state from the flags each frame, works out its target and moves the
 * object there. shown_, from_ and elapsed_ carry a glide from one frame to the next: a change of
 * state restarts them, and the target is recomputed every frame, so a glide follows a parent that
 * changes size. Setting a flag moves nothing until the next Update.
 */
#include "engine/ui/Animator.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

const RecordInfo& AnimatorCondition::Describe() {
    static const RecordInfo info = RecordBuilder<AnimatorCondition>("AnimatorCondition")
                                       .Field<&AnimatorCondition::flag>("flag")
                                       .Field<&AnimatorCondition::value>("value")
                                       .Build();
    return info;
}

const RecordInfo& AnimatorState::Describe() {
    static const RecordInfo info = RecordBuilder<AnimatorState>("AnimatorState")
                                       .Field<&AnimatorState::name>("name")
                                       .Field<&AnimatorState::when>("when")
                                       .Field<&AnimatorState::position>("position")
                                       .Field<&AnimatorState::parentSpan>("parentSpan")
                                       .Build();
    return info;
}

void Animator::SetBool(std::string_view flag, bool value) {
    for (auto& f : flags_)
        if (f.first == flag) {
            f.second = value;
            return;
        }
    flags_.emplace_back(std::string(flag), value);
}

bool Animator::GetBool(std::string_view flag) const {
    for (const auto& f : flags_)
        if (f.first == flag) return f.second;
    return false;
}

// The first full match wins, so order matters: a state with an empty `when` matches at once and
// hides all states after it.
int Animator::currentState() const {
    for (size_t i = 0; i < states.size(); ++i) {
        bool all = true;
        for (const auto& c : states[i].when)
            if (GetBool(c.flag) != c.value) {
                all = false;
                break;
            }
        if (all) return static_cast<int>(i);
    }
    return -1;
}

std::string_view Animator::currentStateName() const {
    const int s = currentState();
    // The view points into `states` and holds only while that state's name is left unchanged.
    return s < 0 ? std::string_view() : std::string_view(states[static_cast<size_t>(s)].name);
}

Vec2 Animator::Position() const {
    if (auto* rt = gameObject().GetComponent<RectTransform>()) return rt->anchoredPosition;
    const Vec3 p = transform().localPosition();
    return {p.x, p.y};
}

Vec2 Animator::Target(const AnimatorState& state) const {
    if (state.parentSpan.x == 0 && state.parentSpan.y == 0) return state.position;
    const Transform* parent = transform().parent();
    const RectTransform* prt = parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
    // Stays zero when the parent has neither a RectTransform nor a Canvas, which leaves the plain
    // position.
    Vec2 size{0, 0};
    if (prt) {
        size = {prt->rect.width, prt->rect.height};
    } else if (parent) {
        if (const Canvas* c = parent->gameObject().GetComponent<Canvas>()) size = c->Size();
    }
    // With position (0, 0), parentSpan (0, -1) and a parent 720 high, the target is (0, -720).
    return {state.position.x + state.parentSpan.x * size.x, state.position.y + state.parentSpan.y * size.y};
}

void Animator::Place(Vec2 p) {
    if (auto* rt = gameObject().GetComponent<RectTransform>()) {
        rt->anchoredPosition = p;
        return;
    }
    const Vec3 was = transform().localPosition();
    // Only x and y are animated; z is kept, as it is not part of a state.
    transform().SetLocalPosition({p.x, p.y, was.z});
}

void Animator::Update() {
    const int s = currentState();
    if (s < 0) {
        // -1 rather than -2, so the next match glides from where the object stands instead of
        // jumping.
        shown_ = -1;
        return;
    }
    const Vec2 target = Target(states[static_cast<size_t>(s)]);
    if (shown_ == -2) {  // first evaluation: no glide into the opening state
        shown_ = s;
        from_ = target;
        elapsed_ = transitionTime;  // already there: later frames stay put
        Place(target);
        return;
    }
    if (s != shown_) {
        shown_ = s;
        // Taken from the object's actual position, so a change in mid-glide carries on from there
        // without a jump.
        from_ = Position();
        elapsed_ = 0;
    }
    elapsed_ += deltaTime();
    // Also keeps a zero transitionTime from reaching the division below. After arrival this places
    // the object on the target each frame.
    if (transitionTime <= 0 || elapsed_ >= transitionTime) {
        Place(target);
        return;
    }
    const float t = elapsed_ / transitionTime;
    // From y 0 to -800 over 0.3 s, after 0.075 s t is 0.25 and y is -200.
    Place(from_ + (target - from_) * t);
}

const ClassInfo& Animator::Describe() {
    static const ClassInfo info = ClassBuilder<Animator>("Animator")
                                      .Field<&Animator::states>("states")
                                      .Field<&Animator::transitionTime>("transitionTime")
                                      .Build();
    return info;
}

}  // namespace engine
