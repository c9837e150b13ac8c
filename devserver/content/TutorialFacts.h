#pragma once
// The generated client tutorials ("clientTutorials", "clientTutorialTips") and the server's rules
// for the steps a client reports with "storeSteps". The content writer and the server both read
// these facts.

#include <cstddef>

#include "devserver/content/AreaFightFacts.h"

namespace qm::devcontent {

/// "settings" "tutorialBackground": the opacity of the tutorial pad's darkening.
constexpr double kTutorialBackground = 0.7;

/// The introduction's chain: the chat panel is explained, then the bag opens and closes again.
constexpr const char* kIntroTutorial = "intro";
constexpr const char* kIntroBagTutorial = "intro_bag";
/// Records that only refuse: one for administrators, one from level 50 on.
constexpr const char* kIntroAdminTutorial = "intro_admin";
constexpr const char* kIntroHighTutorial = "intro_high";
constexpr int kIntroHighMinLevel = 50;
/// The character panel's help record (the user info window's help button).
constexpr const char* kBagTutorial = "bag";

/// The step ids of the introduction: reported when a record starts and when it ends.
constexpr const char* kIntroSteps[] = {"11", "12"};
constexpr const char* kIntroFinishedSteps[] = {"13"};
constexpr const char* kIntroBagSteps[] = {"21"};
constexpr const char* kIntroBagFinishedSteps[] = {"22"};
/// The introduction opens the chat panel it explains.
constexpr const char* kIntroModuleParams = "{initial:chat, action:open}";
constexpr const char* kIntroBagModuleParams =
    "{initial:bag, action:open, delay:1.5} {target:bag, action:close} {module:bag, state:close}";

/// The introduction's task, held from creation by the characters of a run with --tutorials and
/// hidden in the task list. Its one goal is never reached; its client script asks for the
/// introduction whenever the player's tasks are read, and the client starts it while it is not
/// done, so the introduction starts by itself on a new character's first entry.
constexpr int kIntroTaskId = 9501;
constexpr int kIntroGoalId = 9511;
constexpr const char* kIntroTaskTitle = "Знакомство";
constexpr const char* kIntroGoalClientData = "{type:showTutorial, module:, tutorialStep:intro}";

/// The tips of the introduction: a soft rect over the chat panel, an arrow towards it.
constexpr const char* kIntroTip = "intro_tip";
constexpr const char* kIntroTipTarget = "chat";
constexpr const char* kIntroTipClientData = "shape:rect, glow:1, animate:true, action:push, fadeSize:30";
constexpr const char* kIntroArrowTip = "intro_arrow";
constexpr const char* kIntroArrowPicture = "static/data/gui/tutorial/tutorial_arrow.png";
constexpr const char* kIntroArrowClientData = "animate:target, targetName:intro_tip";

/// Every generated record of "clientTutorials", by name (each one's "code" is its name). New
/// characters of a run without --tutorials have all of them marked done.
constexpr const char* kClientTutorialNames[] = {kPackTutorialName,   kBagTutorial,        kIntroTutorial,
                                                kIntroBagTutorial,   kIntroAdminTutorial, kIntroHighTutorial};

/// "storeSteps": 1 to this many step ids per command, each of 1 to this many bytes of letters,
/// digits, "_" and "-"; a character keeps at most kMaxStoredSteps distinct ids.
constexpr std::size_t kMaxStepsPerCommand = 32;
constexpr std::size_t kMaxStepBytes = 32;
constexpr std::size_t kMaxStoredSteps = 1000;
constexpr const char* kBadTutorialStepsText = "Неверные шаги обучения";

}  // namespace qm::devcontent
