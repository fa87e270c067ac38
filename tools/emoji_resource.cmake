# Turns Unicode's emoji-test.txt (Debian package unicode-data) into the
# emoji picker's table: one line per fully-qualified emoji,
# "group<TAB>emoji<TAB>English name", in the file's order. Component
# entries (bare skin tones, hair styles) are left out.
#
#   cmake -DINPUT=/usr/share/unicode/emoji/emoji-test.txt -DOUTPUT=emoji.tsv -P emoji_resource.cmake
file(READ "${INPUT}" text)
# CMake lists split on ';' and group on brackets: take them out first.
string(REPLACE ";" "|" text "${text}")
string(REPLACE "[" "(" text "${text}")
string(REPLACE "]" ")" text "${text}")
string(REPLACE "\\" "/" text "${text}")
string(REPLACE "\n" ";" lines "${text}")
set(group "")
set(out "")
foreach(line IN LISTS lines)
  if(line MATCHES "^# group: (.*)$")
    set(group "${CMAKE_MATCH_1}")
  elseif(NOT group STREQUAL "Component" AND line MATCHES "^[0-9A-F ]+\\| fully-qualified +# ([^ ]+) E[0-9.]+ (.*)$")
    string(APPEND out "${group}\t${CMAKE_MATCH_1}\t${CMAKE_MATCH_2}\n")
  endif()
endforeach()
file(WRITE "${OUTPUT}.tmp" "${out}")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
