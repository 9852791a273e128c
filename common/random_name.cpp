/*
 * Draws eight characters from a generator that is seeded anew on each call.
 */
#include "common/random_name.h"

#include <random>

namespace linkscribe {

std::string RandomNamePart() {
    static constexpr char kDigits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device device;
    std::mt19937 random(device());
    // sizeof counts the closing zero byte too: 37 - 2 gives 35, the last character's index.
    std::uniform_int_distribution<int> digit(0, sizeof kDigits - 2);
    std::string part(8, '0');
    for (char& c : part) c = kDigits[digit(random)];
    return part;
}

}  // namespace linkscribe
