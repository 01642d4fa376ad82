// The tutorial's factory through the game manager: opening the first easy board from the menus'
// choice builds its tutorial from the shipped script, any other board none.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "persistence/date_pattern.h"
#include "platform/storage/memory_key_value_store.h"
#include "services/game_manager.h"
#include "tutorial/tutorial_factory.h"
#include "tutorial/tutorial_manager.h"
#include "tutorial/tutorial_test_support.h"

namespace bivo {
namespace {

class TutorialGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder =
            std::filesystem::temp_directory_path() /
            ("bivo-tutorial-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        for (const char* list :
             {"boards_medium", "boards_hard", "boards_extreme", "boards_insane"}) {
            resources.Set(list, "");
        }
        resources.Set("boards_easy", std::string(test::TUTORIAL_BOARD_LINE) + "\n" +
                                         "1;2;3;3;2;6,2;0,2,0;1,0,1;3,5;;;\n");
        for (const char* lang : {"lang_EN", "lang_PT", "lang_ES"}) {
            resources.Set(lang, *shipped.LoadTextResource(lang));
        }
        BivoServicesEnvironment env;
        env.clock = &clock;
        env.resources = &resources;
        env.dataFolder = folder;
        env.store = std::make_shared<MemoryKeyValueStore>();
        env.devicePattern = BivoDatePattern::Invariant();
        env.deviceLanguage = [] { return std::string("en"); };
        environment = std::move(env);
    }
    void TearDown() override {
        game.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // The game manager, made at the first opening; with the factory the app gives it (the
    // script from the shipped resources, on the game manager's clock).
    BivoGameManager& Game() {
        if (game == nullptr) {
            if (withTutorialFactory) {
                environment.buildTutorialManager = MakeTutorialManagerBuilder(clock, shipped);
            }
            game = BivoGameManager::Create(std::move(environment));
        }
        return *game;
    }

    BivoCurrentMatch& Open(int boardNum) {
        BivoGameManager& gm = Game();
        gm.selectedDiff = BivoDifficultyType::EASY;
        gm.selectedBoardNum = boardNum;
        gm.saveManager->StartOrContinueSelectedMatch();
        return *gm.currentMatch;
    }

    ManualClock clock{50.0};
    InMemoryTextResources resources;
    std::filesystem::path folder;
    const ResourceLocator shipped;
    bool withTutorialFactory = false;
    BivoServicesEnvironment environment;
    std::unique_ptr<BivoGameManager> game;
};

TEST_F(TutorialGameTest, WithoutTheFactoryTheTutorialBoardPlaysAsANormalBoard) {
    EXPECT_FALSE(Open(1).tutorialManager);
}

TEST_F(TutorialGameTest, TheFactoryGivesTheFirstEasyBoardItsTutorial) {
    withTutorialFactory = true;
    BivoCurrentMatch& tutorial = Open(1);
    ASSERT_TRUE(tutorial.tutorialManager);
    BivoTutorialManager& manager = *tutorial.tutorialManager;
    EXPECT_EQ(&manager.currentMatch, &tutorial);
    EXPECT_EQ(manager.steps.size(), 13u);

    // It runs on the game manager's clock: the opening wait lasts 1.3 s of it.
    manager.UpdateTickTutorialState();
    EXPECT_EQ(manager.lastStartedHandAnimTime, 50.0);
    clock.Advance(1.35);
    manager.UpdateTickTutorialState();
    EXPECT_EQ(manager.currentStepState, BivoTutorialCurrentStepState::FINISHED);

    EXPECT_FALSE(Open(2).tutorialManager);
    // Opening the tutorial board again starts its script from the first step.
    BivoCurrentMatch& again = Open(1);
    ASSERT_TRUE(again.tutorialManager);
    EXPECT_EQ(again.tutorialManager->currentStepIndex, -1);
}

}  // namespace
}  // namespace bivo
