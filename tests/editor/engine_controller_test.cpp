// The controller every face extends answers from the engine it is given.
#include "editor/engine_controller.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/engine.h"
#include "engine/factory_bank.h"
#include "engine/parameter_table.h"

namespace {

TEST(EngineController, AnswersFromItsEngine) {
    Engine engine;
    EngineController controller(engine);

    // Each write goes in through the controller and is read back from the engine as well, so a
    // controller keeping its own copy would fail.
    controller.setParameterFromEditor(kParamCutoff, 0.25f);
    EXPECT_EQ(engine.parameter(kParamCutoff), 0.25f);
    EXPECT_EQ(controller.parameter(kParamCutoff), 0.25f);

    controller.selectProgram(3);
    EXPECT_EQ(engine.currentProgram(), 3);
    // One below and one past the last valid index: a refused selection must leave program 3
    // current.
    for (int outside : {-1, kProgramCount}) {
        controller.selectProgram(outside);
        EXPECT_EQ(controller.currentProgram(), 3) << outside;
    }

    // Names cut to the length asked for; none outside the bank.
    char name[kProgramNameSize] = "untouched";
    controller.programName(3, name, kProgramNameSize - 1);
    EXPECT_STREQ(name, factoryBank[3].name);
    // The length leaves out the terminator: 2 gives two characters and a closing zero, which is
    // why the full-size calls pass kProgramNameSize - 1.
    controller.programName(3, name, 2);
    EXPECT_EQ(std::string(name), std::string(factoryBank[3].name).substr(0, 2));
    for (int outside : {-1, kProgramCount}) {
        // Refilled each round, so an empty result proves that the call itself cleared the buffer.
        std::strcpy(name, "untouched");
        controller.programName(outside, name, kProgramNameSize - 1);
        EXPECT_STREQ(name, "") << outside;
    }

    int32_t fromController[64] = {};
    int32_t fromEngine[64] = {};
    controller.getResponse(fromController, 64);
    engine.getResponse(fromEngine, 64);
    EXPECT_EQ(std::memcmp(fromController, fromEngine, sizeof fromEngine), 0);
}

}  // namespace
