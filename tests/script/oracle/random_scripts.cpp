/*
 * Writes random script files, bit strings and frame facts, all drawn from one generator through
 * Below, so an added or removed draw changes what is drawn after it. Files asks File for each
 * index it keeps, and File strings together single lines from Line, closed by LineEnd, and whole
 * groups from ChoiceGroup, which carry their own line ends. The lines come from the tables of
 * fixed lines or are put together from random fields and texts. One flag per file, passed by
 * reference, records that the self call is used up.
 */
#include "random_scripts.h"

namespace linkscribe::test {

namespace {

// The position is the file index used throughout, so this table, kCallNames and kFileCount must
// keep the same length and order. A call picks a higher index, which makes the order here the
// order of nesting.
const char* const kNames[] = {"StartScript.txt", "a.txt", "b.txt", "c.txt", "q/d.txt"};
// How a file calls each file, by index (q\d uses the Windows separator).
const char* const kCallNames[] = {"StartScript", "a", "b", "c", "q\\d"};

// Drawn by position with the count taken from sizeof, so a line can be added without touching a
// number, though the scripts a seed gives then change.
const char* const kKeywordLines[] = {
    "",
    "choice",
    "eoc",
    "rem",
    "remark xxxxxxxx  x",
    "#",
    "#echo",
    "(",
    ")",
    "{",
    "{n",
    "{n  g",
    "}",
    "space",
    "spaces",
    "list ascii",
    "list ascii ",
    "list amount",
    "list amountx",
    "list bitmap",
    "list sms",
    "list ems",
    "initcount",
    "checkcount",
    "number(",
    "number(1)",
    "number(2)",
    "number( 3)",
    "number(2",
    "danumber(",
    "danumber(1)",
    "danumber(2)",
    "extension",
    "hex off",
    "hex on",
    "hex off  comment",
    "hex on  x",
    "padding",
    "padding  x",
    "Rem  x",
    "CHOICE",
    "(  x",
    ")  y",
    "}  z",
    "{  w",
    "eocx",
    "choice  x",
};

// Element and value lines with their near misses: arguments of every kind, descriptions,
// capitals, and shorter words that are pattern lines.
const char* const kElementLines[] = {
    "initlength",
    "initlength  x",
    "initlengthx",
    "Initlength",
    "checklength",
    "checklength  x",
    "ia5string",
    "ia5string  text:",
    "ia5string(2)  t",
    "ia5string(0)",
    "ia5string(",
    "ia5string()  all",
    "ia5strin  x",
    "bcddigits  d:",
    "bcddigits(1)",
    "bcddigits(3)  three",
    "unsignedint",
    "unsignedint(2,15)  v",
    "unsignedint(1,7)  seven",
    "unsignedint(2)  two",
    "unsignedint(9)  wide",
    "unsignedint(,3)  x",
    "unsignedint( 1 , 4 )  blanks",
    "unsignedint(1,0)",
    "signedint  s",
    "signedint(1)  one",
    "signedint(2,70)  s",
    "signedint(8)  eight",
    "signedint(3,9)",
    "Signedint  x",
    "summaryadd  words",
    "summaryadd",
    "summaryadd x y",
    "summaryvalue  v=",
    "summaryvalue",
    "summaryvaluex",
    "summaryfield(a)",
    "summaryfield(a)  words",
    "summaryfield(b)",
    "summaryfield()",
    "summaryfield(c",
    "summaryfiel(a)  x",
    "Summaryadd  x",
    "ia5escaped",
    "ia5escaped  t:",
    "ia5escaped(3)  t",
    "objectidentifier  oid:",
    "objectidentifier(2)",
    "base128int  tag:",
    "base128int(1,7)  n",
    "asn1length  length:",
    "asn1length(1)  l",
    "asn1length(0,0)",
    "asn1length(1,1)  b",
    "asn1length(2,",
    "checkframe(receive)",
    "checkframe(send)",
    "checkframe()",
    "checkframe(cut)",
    "checkframe(cut",
    "checkfield(a)  words",
    "checkfield(a)",
    "checkfield(b)  7",
    "checkshort(2)",
    "checkshort()",
    "checkshort( 3 )",
    "checkshort(",
    "decimalvalue(-2)  d:",
    "decimalvalue(3)",
    "decimalvalue( -1 )  x",
    "decimalvalue(+25)",
    "decimalvalue(-2",
    "annotation  note",
    "annotation",
    "Annotation  x",
    "summaryfieldadd(a)  more",
    "summaryfieldadd(b)",
    "summaryfieldvalue(a)  v=",
    "summaryfieldvalue(c)",
    "recallfield(a)",
    "recallfield(z)",
    "recallfield(",
};

// The lines that open, close and test, drawn more often.
const char* const kStructureLines[] = {
    "(",    ")",    "{",     "}",          "{n",        "choice",    "eoc",
    "(  x", ")  y", "{n  g", "checkcount", "extension", "initcount", "padding",
};

}  // namespace

// The index is not checked: it must lie between 0 and kFileCount - 1.
const char* RandomScripts::FileName(int index) {
    return kNames[index];
}

std::string RandomScripts::Pattern() {
    static const char kCharacters[] = "0101010101xxxxxxxxxx--LHlhy";
    // One draw in four allows nine characters, one more than an octet has bits; the others stop at
    // eight.
    const int width = 1 + Below(Below(4) == 0 ? 9 : 8);
    std::string field;
    // The - 1 keeps the terminating null of the array out of the draw.
    for (int i = 0; i < width; ++i) field.push_back(kCharacters[Below(sizeof kCharacters - 1)]);
    // The blank may fall on the first or last place as well as inside, so it can shift, shorten or
    // split the field.
    if (Below(10) == 0) field[static_cast<size_t>(Below(width))] = ' ';
    return field;
}

// Joins zero to three pieces without a separator, so that broken and whole value fields run into
// each other, as in "value(1,8value(2,3)x".
std::string RandomScripts::Description() {
    static const char* const kPieces[] = {
        "d",          "value(1,8)", "value(1,7)", "value(5,4)", "value(0,1)", "value(9,9)",
        "value(a,b)", "value(1,8",  "value(",     " ",          "text",       "value(2,3)x",
    };
    std::string text;
    const int pieces = Below(4);
    for (int i = 0; i < pieces; ++i) text += kPieces[Below(sizeof kPieces / sizeof *kPieces)];
    return text;
}

std::string RandomScripts::LineEnd() {
    switch (Below(20)) {
        case 0:
            return "\r";
        case 1:
            return "\n";  // an ordinary character: the line goes on
        default:
            return "\r\n";
    }
}

// Three draws in ten give several lines with CR LF between them. The last line has no line end,
// which the caller must add.
std::string RandomScripts::ElementLine() {
    // The length of an element: a value field of one octet, often just before.
    switch (Below(10)) {
        case 0:
            return "xxxxxxxx  length value(1,8)\r\ninitlength";
        case 1:  // how a value line counts, and whether it moved
            return "xxxxxxxx  count value(1,2)\r\ninitcount\r\nsignedint(1)  n\r\ncheckcount\r\n("
                   "\r\n#counted\r\n)";
        case 2:  // an ASN.1 element of any length form, then what is in it
            return "xxxxxxxx  tag\r\nasn1length  length:\r\ninitlength\r\nchecklength\r\n("
                   "\r\nxxxxxxxx  script(" +
                   std::string(Below(2) == 0 ? "b" : "c") + ")\r\n)";
        default:
            break;
    }
    return kElementLines[Below(sizeof kElementLines / sizeof *kElementLines)];
}

// Gives one line without its end, or several when ElementLine does. The kind is one draw of
// twenty: 0 to 2 a keyword line, 3 to 6 a structure line, 7 to 9 a call, and the other ten a
// pattern with a description.
std::string RandomScripts::Line(int fileIndex, bool& selfCallUsed) {
    std::string line(static_cast<size_t>(Below(5) == 0 ? Below(3) : 0), ' ');
    const int kind = Below(20);
    // With elements_ off the && stops before Below, so no number is drawn and the rest of the
    // sequence stays as it was.
    if (elements_ && Below(5) == 0) {
        line += ElementLine();
    } else if (kind < 3) {
        line += kKeywordLines[Below(sizeof kKeywordLines / sizeof *kKeywordLines)];
    } else if (kind < 7) {
        line += kStructureLines[Below(sizeof kStructureLines / sizeof *kStructureLines)];
    } else if (kind < 10) {
        // A call of a later file, or once of the file itself.
        int target = fileIndex + 1 + Below(kFileCount);
        // From file 0 the target is 1 to 5, so one call in five turns into a self call; from file
        // 4 it is 5 to 9, so all of them do.
        if (target >= kFileCount) {
            // A second self call would multiply the runs at every level of nesting, so a comment
            // line takes its place.
            if (selfCallUsed) return line + "#no call";
            selfCallUsed = true;
            target = fileIndex;
        }
        line += Pattern() + "  script(" + kCallNames[target] + ")";
        // The name reaches to the last parenthesis, so "script(a)x)" asks for a)x, a file that is
        // not in the set.
        if (Below(6) == 0) line += "x)";
    } else {
        line += Pattern() +
                std::string(static_cast<size_t>(Below(8) == 0 ? 1 + Below(3) : 2), ' ') +
                Description();
    }
    if (Below(30) == 0) line += '\t';
    return line;
}

// What decoding tables put behind an alternative: a block entered when it matched, of lines
// that do nothing while it is skipped or of some that act then too, nested or not.
std::string RandomScripts::AlternativeBlock(int fileIndex) {
    static const char* const kBlocks[] = {
        "(\r\nsummaryfield(a)  x\r\n)\r\n",
        "(\r\nsummaryfield(b)\r\nsummaryadd  alt\r\n)\r\n",
        "(\r\n#in the block\r\n)\r\n",
        "{\r\nxxxxxxxx  inside value(1,8)\r\n}\r\n",
        "(\r\n(\r\nsummaryadd  deep\r\n)\r\nextension\r\n)\r\n",
        "(\r\nchoice\r\nxxxx  inner\r\neoc\r\n)\r\n",
        "(\r\nrem\r\n\r\n)\r\n",
        "(\r\ncheckfield(a)  x\r\n(\r\nsummaryadd  same\r\n)\r\n)\r\n",
        "(  x\r\n)\r\n",
    };
    // The + 1 adds one value past the last block, which stands for a block built around a call.
    const size_t pick = static_cast<size_t>(Below(sizeof kBlocks / sizeof *kBlocks + 1));
    if (pick < sizeof kBlocks / sizeof *kBlocks) return kBlocks[pick];
    // A target past the last file gives an empty block instead of a self call, so the flag is not
    // needed here. From file 2 the target is 3 to 7, and two of the five values give a call.
    const int target = fileIndex + 1 + Below(kFileCount);
    return target < kFileCount
               ? std::string("(\r\nxxxxxxxx  script(") + kCallNames[target] + ")\r\n)\r\n"
               : "(\r\n)\r\n";
}

// A choice group whose alternatives share one width, as decoding tables are written.
std::string RandomScripts::ChoiceGroup(int fileIndex, bool& selfCallUsed) {
    // Ten of the fifteen characters are 0 or 1, so alternatives often differ in fixed bits and a
    // group has both matches and misses.
    static const char kCharacters[] = "0101010101xxx-y";
    const int width = 1 + Below(8);
    // The opening line is left out once in six and the closing one below as well, independently,
    // so groups also occur half open or without either.
    std::string text = Below(6) == 0 ? "" : "choice\r\n";
    const int alternatives = 2 + Below(8);
    for (int a = 0; a < alternatives; ++a) {
        std::string field;
        for (int i = 0; i < width; ++i) field.push_back(kCharacters[Below(sizeof kCharacters - 1)]);
        // The range is twice the file count, so many targets lie past the last file and fall
        // through to the branches below. From file 0 it is 1 to 10, of which four are files.
        const int target = fileIndex + 1 + Below(2 * kFileCount);
        if (Below(3) == 0 && target < kFileCount) {
            text += field + "  script(" + kCallNames[target] + ")\r\n";
        } else if (Below(12) == 0 && !selfCallUsed) {
            selfCallUsed = true;
            text += field + "  script(" + kCallNames[fileIndex] + ")\r\n";
        } else {
            text += field + "  " + Description() + "\r\n";
        }
        if (Below(15) == 0) text += Below(2) == 0 ? "rem between\r\n" : "  \r\n";
        if (Below(4) == 0) text += AlternativeBlock(fileIndex);
        if (elements_ && Below(8) == 0) text += ElementLine() + "\r\n";
    }
    if (Below(6) != 0) text += "eoc\r\n";
    return text;
}

std::string RandomScripts::File(int index) {
    std::string text;
    // Starts afresh for each file and is shared by all its lines and groups, so that Line and
    // ChoiceGroup together write at most one self call.
    bool selfCallUsed = false;
    const int lines = Below(24);
    for (int i = 0; i < lines; ++i) {
        if (Below(8) == 0) {
            text += ChoiceGroup(index, selfCallUsed);
        } else {
            text += Line(index, selfCallUsed) + LineEnd();
        }
    }
    // Ctrl-Z ends a script file, so the line behind it must have no effect.
    if (Below(20) == 0) text += "\x1a#after the end\r\n";
    return text;
}

std::vector<std::pair<std::string, std::string>> RandomScripts::Files() {
    std::vector<std::pair<std::string, std::string>> files;
    for (int i = 0; i < kFileCount; ++i) {
        // The start script is never left out. Calls of a missing file stay in the others, which
        // brings in the handling of missing scripts.
        if (i > 0 && Below(10) == 0) continue;  // a missing file now and then
        files.emplace_back(kNames[i], File(i));
    }
    return files;
}

std::string RandomScripts::Bits() {
    // Now and then the octets of X.690 lengths and end-of-contents, which random bits rarely are.
    static const int kAsn1Octets[] = {0x00, 0x80, 0x81, 0x82, 0xff, 0x1f, 0x30, 0x02};
    std::string bits;
    const int octets = Below(41);
    for (int i = 0; i < octets; ++i) {
        // The fixed octets are used for one octet in four, and only with elements; the 8 must
        // match the length of kAsn1Octets.
        const int octet = elements_ && Below(4) == 0 ? kAsn1Octets[Below(8)] : Below(256);
        // Writes the highest bit first, so 0x05 becomes "00000101". The shift binds tighter than
        // the &, so each round picks out a single bit.
        for (int bit = 7; bit >= 0; --bit) bits.push_back((octet >> bit & 1) ? '1' : '0');
    }
    return bits;
}

// The word and the flag are drawn independently, so a frame can carry the word "cut" without being
// cut, or the reverse. The braces fix the order of the two draws.
ScriptFrameFacts RandomScripts::Facts() {
    static const char* const kDirections[] = {"receive", "send", "", "cut"};
    return {kDirections[Below(4)], Below(3) == 0};
}

}  // namespace linkscribe::test
