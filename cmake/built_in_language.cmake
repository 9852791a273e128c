# cmake -DINPUT=ISDNlanguage.txt -DOUTPUT=built_in_language.cpp -P built_in_language.cmake
# Writes the first 48 lines of the language file as C++ string views, split as the text
# reader splits them: a line ends at CR, an LF right after that CR belongs to it, a lone LF is
# an ordinary byte, Ctrl-Z ends the file. Every byte is written as an escape.
file(READ "${INPUT}" bytes HEX)
string(REGEX MATCHALL ".." bytes "${bytes}")

set(lines "")
set(line "")
set(length 0)
set(count 0)
set(afterCr FALSE)
set(unfinished FALSE)
macro(end_line)
    if(count LESS 48)
        string(APPEND lines "    std::string_view(\"${line}\", ${length}),\n")
        math(EXPR count "${count} + 1")
    endif()
    set(line "")
    set(length 0)
    set(unfinished FALSE)
endmacro()
foreach(byte IN LISTS bytes)
    if(afterCr)
        set(afterCr FALSE)
        if(byte STREQUAL "0a")
            continue()
        endif()
    endif()
    if(byte STREQUAL "1a")
        break()
    elseif(byte STREQUAL "0d")
        end_line()
        set(afterCr TRUE)
    else()
        string(APPEND line "\\x${byte}")
        math(EXPR length "${length} + 1")
        set(unfinished TRUE)
    endif()
endforeach()
if(unfinished)
    end_line()
endif()
while(count LESS 48)
    string(APPEND lines "    std::string_view(),\n")
    math(EXPR count "${count} + 1")
endwhile()

get_filename_component(source "${INPUT}" NAME)
file(WRITE "${OUTPUT}"
"// Generated at build time from ${source}; edit that file instead.
#include <array>
#include <string_view>

#include \"common/language_file.h\"

namespace linkscribe {

extern const std::array<std::string_view, kLanguageFileLines> kBuiltInLanguageLines;
const std::array<std::string_view, kLanguageFileLines> kBuiltInLanguageLines = {
${lines}};

}  // namespace linkscribe
")
