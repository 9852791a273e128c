#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "script/engine_state.h"

namespace linkscribe::test {

// Random script files and frames for comparing the engine with the oracle. The files are
// StartScript.txt, a.txt, b.txt, c.txt and q/d.txt; a file calls only files after it (and
// at most once itself), so that the nesting stays bounded. Lines mix every kind with its
// near misses: keywords with and without a following text, capitalised keywords, pattern
// fields of every width with odd characters, blanks, value fields and calls. With elements,
// the lines also hold the element and value keywords (initlength, ia5string, ...).
class RandomScripts {
  public:
    explicit RandomScripts(std::uint32_t seed, bool elements = false)
        : random_(seed), elements_(elements) {}

    // The files (name, bytes) of one script set.
    std::vector<std::pair<std::string, std::string>> Files();
    // The bytes of one file with the given index in the file list.
    std::string File(int index);
    // A frame's bit string: 0 to 40 octets.
    std::string Bits();
    // What the conversion would know of the frame: a direction word (now and then an odd
    // one) and whether it was cut.
    ScriptFrameFacts Facts();

    static constexpr int kFileCount = 5;
    static const char* FileName(int index);

  private:
    int Below(int n) { return static_cast<int>(random_() % static_cast<std::uint32_t>(n)); }
    std::string Line(int fileIndex, bool& selfCallUsed);
    std::string ChoiceGroup(int fileIndex, bool& selfCallUsed);
    std::string AlternativeBlock(int fileIndex);
    std::string Pattern();
    std::string Description();
    std::string LineEnd();
    std::string ElementLine();

    std::mt19937 random_;
    bool elements_;
};

}  // namespace linkscribe::test
