/*
 * Checks the colours of frame rows in three stages: the contrast arithmetic, the choice of a role
 * from a row's side, message and cause, and the colours given to each role. The last stage relies
 * on the first, since it uses ContrastRatio and IsDarkPalette to judge whether the chosen colours
 * can be read. No exact colour is fixed, so shades may change as long as they stay readable and
 * distinct.
 */
#include "text/frame_row_colours.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "text/contrast.h"

namespace linkscribe {
namespace {

// The ratio is (lighter + 0.05) / (darker + 0.05) over the two luminances. Black and white give
// 1.05 / 0.05 = 21, and equal colours give 1.
TEST(Contrast, RelativeLuminanceAndContrastRatioAsWcagDefinesThem) {
    struct Case {
        Rgb a;
        Rgb b;
        double ratio;
    };
    const Case cases[] = {
        {{0, 0, 0}, {255, 255, 255}, 21.0},
        {{255, 255, 255}, {0, 0, 0}, 21.0},        // either order
        {{119, 119, 119}, {255, 255, 255}, 4.48},  // #777 on white: just too little
        {{118, 118, 118}, {255, 255, 255}, 4.54},  // #767676: just enough
        {{255, 0, 0}, {255, 255, 255}, 4.00},
        {{0, 0, 255}, {255, 255, 255}, 8.59},
        {{0, 128, 0}, {255, 255, 255}, 5.14},  // channels weighted: green counts most
        {{0, 128, 0}, {0, 0, 0}, 4.09},
        {{90, 90, 90}, {90, 90, 90}, 1.0},
    };
    // The tolerance of 0.01 is narrow enough to keep 4.48 and 4.54 apart, the two greys on either
    // side of the limit. The int casts print the channels as numbers.
    for (const Case& c : cases) {
        EXPECT_NEAR(ContrastRatio(c.a, c.b), c.ratio, 0.01)
            << int(c.a.red) << "," << int(c.a.green) << "," << int(c.a.blue);
    }
    EXPECT_DOUBLE_EQ(RelativeLuminance({0, 0, 0}), 0.0);
    EXPECT_DOUBLE_EQ(RelativeLuminance({255, 255, 255}), 1.0);
    // The linear part of the transfer function below 0.04045 (10 of 255).
    EXPECT_NEAR(RelativeLuminance({10, 10, 10}), 10 / 255.0 / 12.92, 1e-12);
}

TEST(Contrast, ADarkPaletteHasTextLighterThanItsBackground) {
    EXPECT_FALSE(IsDarkPalette({255, 255, 255}, {0, 0, 0}));
    EXPECT_TRUE(IsDarkPalette({42, 42, 42}, {255, 255, 255}));
    EXPECT_TRUE(IsDarkPalette({0, 0, 128}, {255, 255, 0}));  // a high-contrast theme
}

// The table fixes an order of precedence: a problem first, then abnormal clearing or call setup by
// message, then the side, and plain if nothing matches. So SETUP from the user is call setup,
// while INFORMATION from the user falls back to its side. A cause counts by its leading number, as
// the bare "102" shows; one without a number leaves a RELEASE plain.
TEST(FrameRowRole, FromSideMessageAndCause) {
    struct Case {
        std::string_view side;
        std::string_view message;
        std::string_view cause;
        bool problem;
        FrameRowRole role;
    };
    constexpr std::string_view kUser = "user->network";
    constexpr std::string_view kNetwork = "network->user";
    using enum FrameRowRole;
    const Case cases[] = {
        {"", "", "", false, kPlain},
        {kUser, "", "", false, kUserToNetwork},
        {kNetwork, "", "", false, kNetworkToUser},
        {"User->Network", "", "", false, kPlain},  // only the sides the scripts name
        {kUser, "SETUP", "", false, kCallSetup},
        {kNetwork, "CALL PROCEEDING", "", false, kCallSetup},
        {"", "SETUP ACKNOWLEDGE", "", false, kCallSetup},
        {"", "ALERTING", "", false, kCallSetup},
        {"", "CONNECT", "", false, kCallSetup},
        {"", "CONNECT ACKNOWLEDGE", "", false, kCallSetup},
        {"", "PROGRESS", "", false, kCallSetup},
        {kUser, "INFORMATION", "", false, kUserToNetwork},
        {"", "setup", "", false, kPlain},
        // Clearing: the normal class (0 to 31) is no failure, 32 and beyond are.
        {kNetwork, "DISCONNECT", "16 normal call clearing", false, kNetworkToUser},
        {"", "DISCONNECT", "17 user busy", false, kPlain},
        {"", "RELEASE", "31 normal, unspecified", false, kPlain},
        {"", "RELEASE COMPLETE", "34 no circuit/channel available", false, kAbnormalClearing},
        {kNetwork, "RELEASE COMPLETE", "57 bearer capability not authorized", false,
         kAbnormalClearing},
        {"", "DISCONNECT", "127 interworking, unspecified", false, kAbnormalClearing},
        {"", "RELEASE", "102", false, kAbnormalClearing},
        {"", "RELEASE", "", false, kPlain},
        {"", "RELEASE", "? (cut short)", false, kPlain},
        // A cause outside clearing messages does not make a clearing.
        {kUser, "STATUS", "81 invalid call reference value", false, kUserToNetwork},
        // A problem wins over every kind.
        {kUser, "", "", true, kProblem},
        {"", "SETUP", "", true, kProblem},
        {"", "DISCONNECT", "41 temporary failure", true, kProblem},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FrameRowRoleOf({c.side, c.message, c.cause, c.problem}), c.role)
            << c.side << " / " << c.message << " / " << c.cause;
    }
}

TEST(FrameRowColours, EveryRoleReadableInLightAndDarkPalettes) {
    const FrameRowRole coloured[] = {FrameRowRole::kUserToNetwork, FrameRowRole::kNetworkToUser,
                                     FrameRowRole::kCallSetup, FrameRowRole::kAbnormalClearing,
                                     FrameRowRole::kProblem};
    for (const bool dark : {false, true}) {
        EXPECT_FALSE(FrameRowColours(FrameRowRole::kPlain, dark).has_value());
        // Made anew for each palette, so backgrounds must differ within a palette but may recur in
        // the other. Tuples bring the ordering that std::set needs.
        std::set<std::tuple<int, int, int>> backgrounds;
        // kProblem is the inverted role. With dark false, the check below expects true for it,
        // light text on a dark ground, and with dark true the reverse. The other four follow the
        // palette.
        for (const FrameRowRole role : coloured) {
            // An empty result must stop the test here, because the checks below dereference it.
            const auto colours = FrameRowColours(role, dark);
            ASSERT_TRUE(colours.has_value()) << int(role);
            EXPECT_GE(ContrastRatio(colours->background, colours->foreground), kMinimumTextContrast)
                << "role " << int(role) << (dark ? " dark" : " light");
            // The text is the palette's kind of text: dark on light, light on dark.
            EXPECT_EQ(IsDarkPalette(colours->background, colours->foreground),
                      dark != (role == FrameRowRole::kProblem))
                << int(role);
            const Rgb b = colours->background;
            // insert gives false in second when the background is already there, which means two
            // roles would look alike.
            EXPECT_TRUE(backgrounds.insert({b.red, b.green, b.blue}).second) << int(role);
        }
    }
}

}  // namespace
}  // namespace linkscribe
