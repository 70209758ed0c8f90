// What operating the controls does to the effect and the host, and how the
// controls follow the effect.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editor/web_page_address.h"
#include "editor_fixture.h"
#include "engine/parameter_readings.h"
#include "engine/preset_codec.h"
#include "gui/platform/web_page.h"
#include "tests/support/scripted_file_chooser.h"

namespace {

using namespace editortest;
namespace fs = std::filesystem;

// Upper and lower half of a pair of type arrows.
CPoint upperArrow(const CRect& r) {
    // Four units inside the top edge and centred across, so the press lands in the upper half of
    // any rocker more than eight units high.
    return CPoint((r.left + r.right) / 2, r.top + 4);
}
CPoint lowerArrow(const CRect& r) {
    return CPoint((r.left + r.right) / 2, r.bottom - 4);
}

using EditorBehaviour = OpenEditor;

// 0.005 is the menu value of entry 0, (0 + 0.5) / 100. The upper arrow moves one entry up and
// stores an arrow value, and since i / 100 reads as entry i − 1, entry 1 is stored as 0.02 and not
// as 0.01.
TEST_F(EditorBehaviour, UpperFilterArrowAtOffSelectsTheNextType) {
    audio->setParameter(kParamFiltType, 0.005f);
    ASSERT_EQ(shownText(editor->filterTypeMenu), "off");
    window().mouseDown(upperArrow(editor->filterTypeRocker->getViewSize()));
    EXPECT_NEAR(audio->getParameter(kParamFiltType), 0.02f, 1e-6f);
    EXPECT_EQ(shownText(editor->filterTypeMenu), "LP 30dB");
    window().mouseUp(upperArrow(editor->filterTypeRocker->getViewSize()));
    // The release sends the value again.
    EXPECT_NEAR(audio->getParameter(kParamFiltType), 0.02f, 1e-6f);
    const auto automation = RecordingHost::callsOf(audioMasterAutomate);
    // One call comes from the press and one from the release, which repeats the stored value
    // without stepping again.
    ASSERT_EQ(automation.size(), 2u);
    EXPECT_EQ(automation[0].index, kParamFiltType);
    EXPECT_NEAR(automation[0].opt, 0.02f, 1e-6f);
}

// A step down from entry 0 is limited to 0.01, the smallest arrow value. The stored number
// therefore changes from 0.005 to 0.01 while the entry it reads as, 0, does not.
TEST_F(EditorBehaviour, LowerFilterArrowAtOffStaysOff) {
    audio->setParameter(kParamFiltType, 0.005f);
    window().click(lowerArrow(editor->filterTypeRocker->getViewSize()));
    EXPECT_NEAR(audio->getParameter(kParamFiltType), 0.01f, 1e-6f);
    EXPECT_EQ(shownText(editor->filterTypeMenu), "off");
}

// 0.465 and 0.47 are the menu value and the arrow value of the same entry, 46, so the parameter
// moves by 0.005 here but the selected type stays.
TEST_F(EditorBehaviour, UpperFilterArrowAtTheLastTypeStaysThere) {
    audio->setParameter(kParamFiltType, 0.465f);
    ASSERT_EQ(shownText(editor->filterTypeMenu), "FM Square");
    window().click(upperArrow(editor->filterTypeRocker->getViewSize()));
    EXPECT_NEAR(audio->getParameter(kParamFiltType), 0.47f, 1e-6f);
    EXPECT_EQ(shownText(editor->filterTypeMenu), "FM Square");
}

// The entries run from 0 to 8. From 0.085 (entry 8) the upper arrow is limited to 0.09, which
// still reads as entry 8; the lower arrow then takes 0.09 to 0.08, which reads as entry 7.
TEST_F(EditorBehaviour, DistortionArrowsStepWithinTheirNineTypes) {
    audio->setParameter(kParamDistType, 0.085f);
    ASSERT_EQ(shownText(editor->distTypeMenu), "Pow2");
    window().click(upperArrow(editor->distTypeRocker->getViewSize()));
    EXPECT_NEAR(audio->getParameter(kParamDistType), 0.09f, 1e-6f);
    EXPECT_EQ(shownText(editor->distTypeMenu), "Pow2");
    window().click(lowerArrow(editor->distTypeRocker->getViewSize()));
    // An arrow's value i / 100 reads as entry i − 1, as in the effect.
    EXPECT_NEAR(audio->getParameter(kParamDistType), 0.08f, 1e-6f);
    EXPECT_EQ(shownText(editor->distTypeMenu), "Waveshape");
}

// The chooser stands in for the user picking from the popup and returns the entry's index. Entry 5
// is stored as (5 + 0.5) / 100 = 0.055, the middle of its hundredth, so that truncation reads it
// back as 5.
TEST_F(EditorBehaviour, AMenuEntryIsAutomationOfItsParameter) {
    window().setMenuChooser([](const PopupMenuRequest&) { return 5; });
    click(editor->filterTypeMenu->getViewSize());
    EXPECT_FLOAT_EQ(audio->getParameter(kParamFiltType), 0.055f);
    EXPECT_EQ(shownText(editor->filterTypeMenu), "LP Fat");
    const auto automation = RecordingHost::callsOf(audioMasterAutomate);
    // Unlike an arrow, a menu sends its value once for a whole click.
    ASSERT_EQ(automation.size(), 1u);
    EXPECT_EQ(automation[0].index, kParamFiltType);
    EXPECT_FLOAT_EQ(automation[0].opt, 0.055f);

    // The distortion menu follows the same rule: entry 3 becomes 0.035. Replacing the chooser
    // affects the popups opened from here on.
    window().setMenuChooser([](const PopupMenuRequest&) { return 3; });
    click(editor->distTypeMenu->getViewSize());
    EXPECT_FLOAT_EQ(audio->getParameter(kParamDistType), 0.035f);
    EXPECT_EQ(shownText(editor->distTypeMenu), "Transistor");
}

TEST_F(EditorBehaviour, TurningTheCutoffKnobUpdatesItsDisplayThroughTheEffect) {
    const CPoint centre = centreOf(editor->cutoffKnob->getViewSize());
    // Sixty units upwards for +0.3 means that 200 units cover the whole range. Up is the negative
    // direction of v, hence the subtraction.
    window().drag(centre, CPoint(centre.h, centre.v - 60));  // +0.3 in linear mode
    const float cutoff = audio->getParameter(kParamCutoff);
    EXPECT_NEAR(cutoff, 0.5967f + 0.3f, 0.01f);
    // Compared exactly, unlike the drag distance above: knob and effect must hold the same float,
    // not merely close ones.
    EXPECT_EQ(editor->cutoffKnob->getValue(), cutoff);
    char expected[CParamDisplay::kTextSize];
    formatCutoff(cutoff, expected);
    // The display is a separate control that the drag never touches, so its text can only be right
    // if the change came back from the effect.
    EXPECT_EQ(shownText(editor->cutoffDisplay), expected);
    const auto automation = RecordingHost::callsOf(audioMasterAutomate);
    ASSERT_FALSE(automation.empty());
    // A drag may send several values on its way, so only the last one is compared. The begin and
    // end of the edit must come exactly once each, however many values lie between them.
    EXPECT_EQ(automation.back().index, kParamCutoff);
    EXPECT_EQ(automation.back().opt, cutoff);
    EXPECT_EQ(RecordingHost::callsOf(audioMasterBeginEdit).size(), 1u);
    EXPECT_EQ(RecordingHost::callsOf(audioMasterEndEdit).size(), 1u);
}

// Three clicks give three automation calls, so a button toggles and reports once per click and its
// release adds nothing. The second click on bypass shows that the button goes back to 0 and does
// not stay latched.
TEST_F(EditorBehaviour, OnOffButtonsToggleTheirParameters) {
    click(editor->bypassButton->getViewSize());
    EXPECT_EQ(audio->getParameter(kParamBypass), 1.0f);
    click(editor->routingButton->getViewSize());
    EXPECT_EQ(audio->getParameter(kParamDistRout), 1.0f);
    click(editor->bypassButton->getViewSize());
    EXPECT_EQ(audio->getParameter(kParamBypass), 0.0f);
    EXPECT_EQ(RecordingHost::callsOf(audioMasterAutomate).size(), 3u);
}

// The passed value is not used: the controls show what the effect holds.
TEST_F(EditorBehaviour, SetParameterShowsTheStoredValue) {
    audio->engine().setListener(nullptr);  // stored without the editor hearing of it
    audio->setParameter(kParamCutoff, 0.25f);
    // 0.9 differs from the stored 0.25 on purpose: a knob that took the argument would show 0.9
    // and fail the next check.
    audio->getEditor()->setParameter(kParamCutoff, 0.9f);
    EXPECT_EQ(editor->cutoffKnob->getValue(), 0.25f);
    // The text follows the effect's fast exponential scale; the exact curve from 50 to 20000 Hz
    // would give about 224 Hz at 0.25.
    EXPECT_EQ(shownText(editor->cutoffDisplay), "227 Hz");
}

TEST_F(EditorBehaviour, EachParameterReachesItsControls) {
    struct Case {
        VstInt32 index;
        float value;
        CControl* control;
        float shown;  // the control's value afterwards
    };
    // Cutoff and resonance each drive a knob and a display. Their two rows use different values,
    // so the second row cannot pass on what the first one left behind. A menu holds an entry
    // number instead of the parameter's value: 0.085 is shown as 8 and 0.065 as 6.
    const Case cases[] = {
        {kParamFiltType, 0.085f, editor->filterTypeMenu, 8.0f},
        {kParamCutoff, 0.1f, editor->cutoffKnob, 0.1f},
        {kParamCutoff, 0.2f, editor->cutoffDisplay, 0.2f},
        {kParamReso, 0.3f, editor->resoKnob, 0.3f},
        {kParamReso, 0.4f, editor->resoDisplay, 0.4f},
        {kParamDistType, 0.065f, editor->distTypeMenu, 6.0f},
        {kParamDrive, 0.7f, editor->driveKnob, 0.7f},
        {kParamDistRout, 1.0f, editor->routingButton, 1.0f},
        {kParamMix, 0.45f, editor->mixKnob, 0.45f},
        {kParamBypass, 1.0f, editor->bypassButton, 1.0f},
    };
    for (const Case& c : cases) {
        // No idle call follows: the engine's listener updates the control before setParameter
        // returns.
        audio->setParameter(c.index, c.value);
        EXPECT_EQ(c.control->getValue(), c.shown) << c.index;
    }
}

TEST_F(EditorBehaviour, SpareParametersAndEntriesOutsideAMenuChangeNoControl) {
    // Without this the marks left over from opening the window would make the checks below fail.
    frame().idle();  // draws and clears every mark
    // The editor has controls for indices 0 to 7 only. The numbers above that and −1 must pass
    // through without marking a view for redrawing.
    for (VstInt32 index : {8, 9, 10, 11, 12, -1}) audio->setParameter(index, 0.77f);
    for (long i = 0; i < frame().getNbViews(); ++i)
        EXPECT_FALSE(frame().getView(i)->isDirty()) << i;
    // Entry 95 does not exist: the menu keeps "LP 30dB".
    audio->setParameter(kParamFiltType, 0.955f);
    // 0.955 truncates to entry 95, past the end of the list, so the selection from program 0
    // (0.015, entry 1) remains.
    EXPECT_EQ(shownText(editor->filterTypeMenu), "LP 30dB");
}

TEST_F(EditorBehaviour, ProgramMenuSelectsAProgram) {
    window().setMenuChooser([](const PopupMenuRequest&) { return 7; });
    click(editor->programMenu->getViewSize());
    // The chooser's result is used as the program number directly, without the hundredths coding
    // of the type menus.
    EXPECT_EQ(audio->getProgram(), 7);
    for (int i = 0; i < kParamCount; ++i)
        EXPECT_EQ(audio->getParameter(i), audio->program(7).value(i)) << i;
    // A click is a press and a release, yet the host is told only once.
    EXPECT_EQ(RecordingHost::callsOf(audioMasterUpdateDisplay).size(), 1u);
    // Automation is for parameters the user moved, not for program changes.
    EXPECT_TRUE(RecordingHost::callsOf(audioMasterAutomate).empty());
}

// The arrows count from the entry the menu shows, and setProgram alone does not move the menu.
// That is why idle runs before a further step: without it the arrow would count from the older
// entry.
TEST_F(EditorBehaviour, ProgramArrowsStepFromTheMenuAndStopAtTheEnds) {
    const CRect up = editor->programUpButton->getViewSize();
    const CRect down = editor->programDownButton->getViewSize();
    // At program 0 the down arrow stays put and does not wrap round to 99; the up arrow does the
    // same at 99 further down.
    click(down);
    EXPECT_EQ(audio->getProgram(), 0);
    click(up);
    EXPECT_EQ(audio->getProgram(), 1);
    editor->idle();  // the menu follows the current program
    click(up);
    EXPECT_EQ(audio->getProgram(), 2);
    audio->setProgram(99);
    editor->idle();
    ASSERT_EQ(editor->programMenu->getCurrent(), 99);
    click(up);
    EXPECT_EQ(audio->getProgram(), 99);
    click(down);
    EXPECT_EQ(audio->getProgram(), 98);
}

// The opener is a plain function that takes only the address, so what it records has to live
// outside the test. These values outlast a test, which is why the count is reset at its start.
int pagesOpened = 0;
std::string lastPage;
void fakeOpener(const char* address) {
    ++pagesOpened;
    lastPage = address;
}

TEST_F(EditorBehaviour, TheLogoOpensTheWebPageOncePerPress) {
    pagesOpened = 0;
    editor->setWebPageOpener(fakeOpener);
    const CPoint logo = centreOf(editor->logoButton->getViewSize());
    window().mouseDown(logo);
    // Checked between press and release to show that the press alone opens the page.
    EXPECT_EQ(pagesOpened, 1);
    window().mouseUp(logo);
    EXPECT_EQ(pagesOpened, 1);
    EXPECT_EQ(lastPage, webPageAddress);
    window().click(logo);
    EXPECT_EQ(pagesOpened, 2);
}

// Gives each test an open editor, an empty folder of its own named after the test, and a file
// chooser that answers from a script instead of showing a dialog.
class EditorFiles : public OpenEditor {
protected:
    void SetUp() override {
        OpenEditor::SetUp();
        folder = fs::temp_directory_path() /
                 ("vornak-editor-" +
                  std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted earlier run may have left, so a file found later was written
        // by this test.
        fs::remove_all(folder);
        fs::create_directories(folder);
        // Has to follow the base SetUp, which provides the editor.
        editor->setFileChooser(&chooser);
    }
    void TearDown() override {
        OpenEditor::TearDown();
        fs::remove_all(folder);
    }
    std::string at(const char* name) const { return (folder / name).string(); }

    fs::path folder;
    ScriptedFileChooser chooser;
};

TEST_F(EditorFiles, SaveButtonsWriteTheFilesOncePerPress) {
    // The chosen name has no extension; the editor adds the one that belongs to the button, .fxp
    // here and .fxb for the bank.
    chooser.willChoose(at("mine"));
    click(editor->programSaveButton->getViewSize());
    EXPECT_EQ(fs::file_size(at("mine.fxp")), kProgramFileSize);
    chooser.willChoose(at("all"));
    click(editor->bankSaveButton->getViewSize());
    EXPECT_EQ(fs::file_size(at("all.fxb")), kBankFileSize);
    ASSERT_EQ(chooser.asked.size(), 2u);  // the releases show no dialog
    EXPECT_EQ(chooser.asked[0].kind, FileDialogKind::save);
    EXPECT_STREQ(chooser.asked[0].filters[0].pattern, "*.fxp");
    EXPECT_STREQ(chooser.asked[1].filters[0].pattern, "*.fxb");
}

TEST_F(EditorFiles, ABankLoadShowsTheNewNamesAtOnce) {
    auto other = makeAudio();
    for (int i = 0; i < kProgramCount; ++i)
        other->program(i).name.set(("Loaded " + std::to_string(i)).c_str());
    // Program 0 is the current one, so its cutoff is also what the knob must show after the load.
    other->program(0).setValue(kParamCutoff, 0.125f);
    std::vector<uint8_t> image(kBankFileSize);
    // The image is encoded from a second effect, so nothing in the tested one has these names or
    // values before the load.
    ASSERT_EQ(encodeBank(other->engine(), image), kBankFileSize);
    std::ofstream(at("bank.fxb"), std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), (std::streamsize)image.size());

    chooser.willChoose(at("bank.fxb"));
    // Only the press: the load must be finished, menu and knobs included, before the button is
    // released.
    window().mouseDown(centreOf(editor->bankLoadButton->getViewSize()));
    // Before any idle call.
    EXPECT_EQ(entryText(editor->programMenu, 0), "Loaded 0");
    EXPECT_EQ(entryText(editor->programMenu, 99), "Loaded 99");
    EXPECT_EQ(editor->cutoffKnob->getValue(), 0.125f);
    window().mouseUp(centreOf(editor->bankLoadButton->getViewSize()));
    EXPECT_EQ(chooser.asked.size(), 1u);
    EXPECT_EQ(chooser.asked[0].kind, FileDialogKind::open);
    // Press and release each refresh and tell the host.
    EXPECT_GE(RecordingHost::callsOf(audioMasterUpdateDisplay).size(), 2u);
}

TEST_F(EditorFiles, AProgramLoadRenamesTheCurrentEntry) {
    auto other = makeAudio();
    other->program(0).name.set("From file");
    // Goes into the second effect's current program, 0, which is the one encodeProgram stores.
    other->setParameter(kParamReso, 0.9f);
    std::vector<uint8_t> image(kProgramFileSize);
    ASSERT_EQ(encodeProgram(other->engine(), image), kProgramFileSize);
    std::ofstream(at("one.fxp"), std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), (std::streamsize)image.size());

    // A program file carries no slot that matters here: data saved from program 0 lands in program
    // 3 because that is current.
    audio->setProgram(3);
    chooser.willChoose(at("one.fxp"));
    click(editor->programLoadButton->getViewSize());
    EXPECT_EQ(entryText(editor->programMenu, 3), "From file");
    EXPECT_EQ(shownText(editor->resoDisplay), "0.90");
}

TEST_F(EditorFiles, ACancelledLoadStillRefreshesAndChangesNothing) {
    chooser.willCancel();
    click(editor->bankLoadButton->getViewSize());
    EXPECT_EQ(entryText(editor->programMenu, 0), "LP 30dB");
    EXPECT_EQ(chooser.asked.size(), 1u);
    // One refresh for the press and one for the release, whether or not a file was chosen.
    EXPECT_EQ(RecordingHost::callsOf(audioMasterUpdateDisplay).size(), 2u);
}

TEST_F(EditorBehaviour, IdleSelectsTheCurrentProgramAndRewritesTheNames) {
    audio->setProgram(42);
    audio->setProgramName(const_cast<char*>("Forty-two"));
    // Neither call above moves the menu; it catches up at the next idle.
    EXPECT_EQ(editor->programMenu->getCurrent(), 0);
    editor->idle();
    EXPECT_EQ(editor->programMenu->getCurrent(), 42);
    EXPECT_EQ(shownText(editor->programMenu), "Forty-two");
}

TEST_F(EditorBehaviour, EveryIdleRecomputesTheCurveAndRedrawsTheScope) {
    editor->idle();
    int32_t expected[layout::scopeColumns];
    // The reference comes straight from the engine, one height per column, with the same column
    // count as the view.
    audio->engine().getResponse(expected, layout::scopeColumns);
    // Wipe the bars off the screen and out of the view.
    for (int c = 0; c < layout::scopeColumns; ++c) editor->scope->columnHeights[c] = 0;
    editor->scope->redraw();
    const CRect r = editor->scope->getViewSize();
    const CColor face = editor->background->surface().color(r.left, r.bottom - 1);
    // Confirms that the wipe reached the screen. Otherwise the last check could pass on a bar that
    // had never gone away.
    ASSERT_EQ(frame().surface().color(r.left, r.bottom - 1), face);

    editor->idle();  // nothing changed in the effect
    for (int c = 0; c < layout::scopeColumns; ++c)
        EXPECT_EQ(editor->scope->columnHeights[c], expected[c]) << c;
    // Drawn at once: column 0's bar (height 65 at the low end) is back.
    ASSERT_GT(expected[0], 1);
    EXPECT_EQ(frame().surface().color(r.left, r.bottom - 1), (CColor{66, 66, 66, 255}));
}

TEST_F(EditorBehaviour, ClosedEditorIgnoresIdleAndParameterChanges) {
    editor->close();
    // Closing removes the controls but not the effect, so the value must still be stored while no
    // control is there to receive it.
    audio->setParameter(kParamCutoff, 0.3f);
    editor->idle();
    EXPECT_FALSE(editor->isOpen());
    EXPECT_EQ(audio->getParameter(kParamCutoff), 0.3f);
}

}  // namespace
