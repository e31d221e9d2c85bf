/*
 * Hands the world the class description of each screen component, one call per class. A
 * description carries the class name and whichever fields and operations its Describe lists, so
 * what can be set or called by name is decided there and not here. A new screen component needs
 * both its header above and a call in the function below.
 */
#include "game/GameClasses.h"
#include "game/screens/ControlsHelp.h"
#include "game/screens/GameScript.h"
#include "game/screens/HangarMilestones.h"
#include "game/screens/MainGameManager.h"
#include "game/screens/NewBehaviourScript.h"
#include "game/screens/NewBestBanner.h"
#include "game/screens/PauseButton.h"
#include "game/screens/RankBoard.h"
#include "game/screens/RankRecorder.h"
#include "game/screens/RankReplays.h"
#include "game/screens/SavingNotice.h"
#include "game/screens/SceneManager.h"
#include "game/screens/ScoreTextCtrl.h"
#include "game/screens/SpeakerButton.h"
#include "game/screens/StartCame.h"
#include "game/screens/TextChild.h"
#include "game/screens/ToggleIsOn.h"
#include "game/screens/UIControl.h"

namespace game {

// Every component class of this subsystem, for the loader, messages and copies.
void RegisterScreens(engine::World& world) {
    (void)world;
    // A Describe that keeps its description in a function-local static, as ScoreTextCtrl's does,
    // builds it on the first call and returns a reference to that same object afterwards.
    world.RegisterClass(ScoreTextCtrl::Describe());
    world.RegisterClass(ControlsHelp::Describe());
    world.RegisterClass(TextChild::Describe());
    world.RegisterClass(GameScript::Describe());
    world.RegisterClass(MainGameManager::Describe());
    world.RegisterClass(NewBehaviourScript::Describe());
    world.RegisterClass(RankBoard::Describe());
    world.RegisterClass(RankRecorder::Describe());
    world.RegisterClass(SceneManager::Describe());
    world.RegisterClass(StartCame::Describe());
    world.RegisterClass(ToggleIsOn::Describe());
    world.RegisterClass(UIControl::Describe());
    world.RegisterClass(PauseButton::Describe());
    world.RegisterClass(HangarMilestones::Describe());
    world.RegisterClass(NewBestBanner::Describe());
    world.RegisterClass(RankReplays::Describe());
    world.RegisterClass(SpeakerButton::Describe());
    // SavingNotice lists no fields or operations, so its description holds little more than the
    // name.
    world.RegisterClass(SavingNotice::Describe());
}

}  // namespace game
