// The sequences terminals send for keys, a sequence of each form the decoder reads, by name:
// the tests' notation types keys by these names, and the tests in other languages get them
// from the build (brassvane_editor_facts).

#include "editor/key_decoder.hpp"

namespace brassvane {

namespace {

// The decoder itself reads a sequence by its form, so that every modifier and every form of
// a key is read alike; these are the forms, by name.
constexpr KeySequence kSequences[] = {
    {"\033[A", KeyName::kUp, "Up"},
    {"\033OA", KeyName::kUp, "UpO"},
    {"\033[1;2A", KeyName::kUp, "S-Up"},
    {"\033[1;5A", KeyName::kUp, "C-Up"},
    {"\033[B", KeyName::kDown, "Down"},
    {"\033OB", KeyName::kDown, "DownO"},
    {"\033[1;2B", KeyName::kDown, "S-Down"},
    {"\033[1;5B", KeyName::kDown, "C-Down"},
    {"\033[C", KeyName::kRight, "Right"},
    {"\033OC", KeyName::kRight, "RightO"},
    {"\033[1;2C", KeyName::kRight, "S-Right"},
    {"\033[1;3C", KeyName::kRight, "M-Right"},
    {"\033[1;5C", KeyName::kRight, "C-Right"},
    {"\033[5C", KeyName::kRight, "C-Right5"},
    {"\033Oc", KeyName::kRight, "C-RightO"},
    {"\033O5C", KeyName::kRight, "C-RightO5"},
    {"\033[c", KeyName::kRight, "S-Right-rxvt"},
    {"\033[D", KeyName::kLeft, "Left"},
    {"\033OD", KeyName::kLeft, "LeftO"},
    {"\033[1;2D", KeyName::kLeft, "S-Left"},
    {"\033[1;3D", KeyName::kLeft, "M-Left"},
    {"\033[1;5D", KeyName::kLeft, "C-Left"},
    {"\033[1;6D", KeyName::kLeft, "C-S-Left"},
    {"\033[1;7D", KeyName::kLeft, "C-M-Left"},
    {"\033[5D", KeyName::kLeft, "C-Left5"},
    {"\033Od", KeyName::kLeft, "C-LeftO"},
    {"\033O5D", KeyName::kLeft, "C-LeftO5"},
    {"\033[H", KeyName::kHome, "Home"},
    {"\033OH", KeyName::kHome, "HomeO"},
    {"\033[1~", KeyName::kHome, "Home1"},
    {"\033[7~", KeyName::kHome, "Home7"},
    {"\033[1;2H", KeyName::kHome, "S-Home"},
    {"\033[1;5H", KeyName::kHome, "C-Home"},
    {"\033[7$", KeyName::kHome, "S-Home-rxvt"},
    {"\033[F", KeyName::kEnd, "End"},
    {"\033OF", KeyName::kEnd, "EndO"},
    {"\033[4~", KeyName::kEnd, "End4"},
    {"\033[8~", KeyName::kEnd, "End8"},
    {"\033[1;2F", KeyName::kEnd, "S-End"},
    {"\033[1;5F", KeyName::kEnd, "C-End"},
    {"\033[3~", KeyName::kDelete, "Del"},
    {"\033[3;2~", KeyName::kDelete, "S-Del"},
    {"\033[3;5~", KeyName::kDelete, "C-Del"},
    {"\033[3^", KeyName::kDelete, "C-Del-rxvt"},
    {"\033[3$", KeyName::kDelete, "S-Del-rxvt"},
    {"\033[2~", KeyName::kInsert, "Ins"},
    {"\033[2;5~", KeyName::kInsert, "C-Ins"},
    {"\033[5~", KeyName::kPageUp, "PgUp"},
    {"\033[5;5~", KeyName::kPageUp, "C-PgUp"},
    {"\033[6~", KeyName::kPageDown, "PgDn"},
    {"\033OM", KeyName::kEnter, "KP-Enter"},
    {"\033OP", KeyName::kFunction, "F1"},
    {"\033OQ", KeyName::kFunction, "F2"},
    {"\033OR", KeyName::kFunction, "F3"},
    {"\033OS", KeyName::kFunction, "F4"},
    {"\033[11~", KeyName::kFunction, "F1~"},
    {"\033[12~", KeyName::kFunction, "F2~"},
    {"\033[13~", KeyName::kFunction, "F3~"},
    {"\033[14~", KeyName::kFunction, "F4~"},
    {"\033[15~", KeyName::kFunction, "F5"},
    {"\033[17~", KeyName::kFunction, "F6"},
    {"\033[18~", KeyName::kFunction, "F7"},
    {"\033[19~", KeyName::kFunction, "F8"},
    {"\033[20~", KeyName::kFunction, "F9"},
    {"\033[21~", KeyName::kFunction, "F10"},
    {"\033[23~", KeyName::kFunction, "F11"},
    {"\033[24~", KeyName::kFunction, "F12"},
    {"\033[[A", KeyName::kFunction, "F1["},
    {"\033[[B", KeyName::kFunction, "F2["},
    {"\033[[C", KeyName::kFunction, "F3["},
    {"\033[[D", KeyName::kFunction, "F4["},
    {"\033[[E", KeyName::kFunction, "F5["},
    {"\033[1;2P", KeyName::kFunction, "S-F1"},
    {"\033O2P", KeyName::kFunction, "S-F1O"},
    {"\033[Z", KeyName::kFunction, "S-Tab"},
    {"\033[E", KeyName::kFunction, "KP-5"},
    {"\033[M !!", KeyName::kNothing, "Mouse-X10"},
    {"\033[<0;12;5M", KeyName::kNothing, "Mouse-SGR"},
    {"\033[<0;12;5m", KeyName::kNothing, "Mouse-SGR-up"},
    {"\033[32;12;5M", KeyName::kNothing, "Mouse-urxvt"},
};

}  // namespace

// Hands out the whole table as a view, in the order written. Several rows share one `key`, and a
// row has no modifier field, so `name` is what tells them apart: Up, UpO, S-Up and C-Up are all
// kUp. The modifier shows only in the bytes and the name: in `ESC [1;6D` the parameter 6 less one
// is 5, kShift and kCtrl together, hence C-S-Left. The rxvt-style rows carry it in the last byte
// instead, and the same letter can differ by introducer: `ESC [c` is S-Right-rxvt, while `ESC Oc`
// is C-RightO.
std::span<const KeySequence> KeySequences() {
  // The span takes its length from the array, so a row added to the table needs no count changed
  // elsewhere. It copies nothing: the array and the string literals its views point to have static
  // storage, so the result stays valid after the return, which an array local to this function
  // would not allow. Each view is built from a plain literal and so ends at the first NUL; a
  // sequence containing a zero byte would need its length given explicitly.
  return kSequences;
}

}  // namespace brassvane
