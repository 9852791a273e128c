/*
 * Chooses the colours of a frame row in two steps: FrameRowRoleOf sorts the frame into a role, and
 * FrameRowColours looks up that role's pair for a light or a dark palette. The first test that
 * matches decides the role, so the order of the tests sets which kind wins.
 */
#include "text/frame_row_colours.h"

#include <algorithm>
#include <array>

#include "calls/call.h"

namespace linkscribe {

namespace {
// Q.931 Table 3-2: the call establishment and the call clearing messages.
constexpr std::array<std::string_view, 7> kCallSetupMessages = {
    "ALERTING", "CALL PROCEEDING", "CONNECT",          "CONNECT ACKNOWLEDGE",
    "PROGRESS", "SETUP",           "SETUP ACKNOWLEDGE"};
constexpr std::array<std::string_view, 3> kCallClearingMessages = {"DISCONNECT", "RELEASE",
                                                                   "RELEASE COMPLETE"};

// Q.850 2.2.7.1: classes 000 and 001 (values 0 to 31) are the normal events.
constexpr int kFirstAbnormalCause = 32;

// The match is exact. N must equal the number of names listed: a spare element would be an empty
// string and match the empty message of other frames.
template <std::size_t N>
bool OneOf(const std::array<std::string_view, N>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The casts drop the higher bits: 0xE6F0FB gives red 0xE6, green 0xF0 and blue 0xFB.
constexpr Rgb Hex(std::uint32_t rgb) {
    return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
            static_cast<std::uint8_t>(rgb)};
}

struct RoleColours {
    FrameRowRole role;
    RowColours light;
    RowColours dark;
};

// Pale tints under dark text in a light palette, deep ones under light text in a dark one; a
// problem stands out in both.
constexpr RoleColours kColours[] = {
    {FrameRowRole::kUserToNetwork, {Hex(0xE6F0FB), Hex(0x102A43)}, {Hex(0x1B2A3A), Hex(0xE6EEF7)}},
    {FrameRowRole::kNetworkToUser, {Hex(0xFBF4E1), Hex(0x3B2A00)}, {Hex(0x33291A), Hex(0xF5ECD9)}},
    {FrameRowRole::kCallSetup, {Hex(0xD3EFCD), Hex(0x0E3B12)}, {Hex(0x173B1E), Hex(0xDDF5DF)}},
    {FrameRowRole::kAbnormalClearing,
     {Hex(0xF8D0D0), Hex(0x5C0000)},
     {Hex(0x4D1717), Hex(0xFFE3E3)}},
    {FrameRowRole::kProblem, {Hex(0x7A0F0F), Hex(0xFFFFFF)}, {Hex(0xF4C04E), Hex(0x000000)}},
};
}  // namespace

FrameRowRole FrameRowRoleOf(const FrameRowFields& fields) {
    if (fields.problem) return FrameRowRole::kProblem;
    // A clearing message with a cause below 32 falls through to the direction: a RELEASE with
    // cause value 16 and side "user->network" becomes kUserToNetwork.
    if (OneOf(kCallClearingMessages, fields.message) &&
        CauseValue(fields.cause) >= kFirstAbnormalCause) {
        return FrameRowRole::kAbnormalClearing;
    }
    if (OneOf(kCallSetupMessages, fields.message)) return FrameRowRole::kCallSetup;
    if (fields.side == "user->network") return FrameRowRole::kUserToNetwork;
    if (fields.side == "network->user") return FrameRowRole::kNetworkToUser;
    return FrameRowRole::kPlain;
}

std::optional<RowColours> FrameRowColours(FrameRowRole role, bool darkPalette) {
    for (const RoleColours& colours : kColours) {
        if (colours.role == role) return darkPalette ? colours.dark : colours.light;
    }
    // kPlain has no entry in kColours and ends here, as would a new role added without one.
    return std::nullopt;
}

}  // namespace linkscribe
