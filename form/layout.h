// The window's controls: places and sizes in pixels of the client area,
// captions, the tab order and the text area's initial text.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "model/input_set.h"

namespace tarvel {

struct Box {
    int left, top, width, height;
};

// An edit field, captioned above it.
struct EditLayout {
    Field field;
    Box box;
    std::string_view caption;
};

inline constexpr int kClientWidth = 677;
inline constexpr int kClientHeight = 410;
inline constexpr int kLabelSpacing = 3;   // between a caption and its field
inline constexpr int kRightColumn = 240;  // where LabeledEdit1 and Memo1 start
inline constexpr int kCaptionGap = 4;     // kept free before the next control

// The edit fields in the window's order (width 177, height 21).
inline constexpr std::array<EditLayout, kAllFields.size()> kEditLayout = {{
    {Field::LabeledEdit2, {16, 19, 177, 21}, "Количество обслуживаемых машин, штук"},
    {Field::LabeledEdit1, {240, 19, 177, 21}, "Количество масла для обслуживания 1 машины, л."},
    {Field::Label_D, {16, 59, 177, 21}, "Дневное потребление масла, л."},
    {Field::Label_h, {16, 99, 177, 21}, "Стоимость хранения 1 л., $/день"},
    {Field::Label_K, {16, 139, 177, 21}, "Стоимость размещения заказа, $"},
    {Field::Label_L, {16, 179, 177, 21}, "Срок выполнения заказа в сутках"},
    {Field::Label_c1, {16, 219, 177, 21}, "Стоимость 1 л. без скидки, $"},
    {Field::Label_c2, {16, 259, 177, 21}, "Стоимость 1 л. со скидкой, $"},
    {Field::Label_q, {16, 299, 177, 21}, "Порог получения скидки, л."},
}};

inline constexpr Box kButtonOkBox{16, 339, 177, 25};
inline constexpr Box kMemoBox{240, 59, 417, 305};

// The width a field's caption may take: up to the right column from the
// left one, up to the window's edge from the right one.
constexpr int CaptionRoom(const EditLayout& layout) {
    const int right = layout.box.left < kRightColumn ? kRightColumn : kClientWidth;
    return right - kCaptionGap - layout.box.left;
}

// The caption font's pixel size: the design's 11, or smaller where a
// substitute for Tahoma is wider, the largest (down to 8) at which every
// caption fits its room. `fits(size)` tells whether they all fit at `size`.
template <typename Fits>
int CaptionPixelSize(Fits fits) {
    constexpr int kDesigned = 11, kSmallest = 8;
    for (int size = kDesigned; size > kSmallest; --size) {
        if (fits(size)) return size;
    }
    return kSmallest;
}

// The longest text a field takes, as in a Windows edit field: a longer
// paste is cut here. The report quotes field texts, and laying out a
// word-wrapped line of one unbroken megabyte takes minutes; 32767
// characters take a tenth of a second.
inline constexpr int kMaxFieldLength = 32767;

// A UTF-8 text as a field takes it when it is set or pasted: cut after
// kMaxFieldLength UTF-16 units, never inside a character.
std::string_view CutToFieldLength(std::string_view text);

// The tab order: the fields from Label_h down, OK, then the right column.
// Label_D never takes the focus.
enum class Control { Field, ButtonOk, Memo };
struct TabStop {
    Control control;
    Field field = Field::Label_D;  // for Control::Field
};
inline constexpr std::array<TabStop, 10> kTabOrder = {{
    {Control::Field, Field::Label_h},
    {Control::Field, Field::Label_K},
    {Control::Field, Field::Label_L},
    {Control::Field, Field::Label_c1},
    {Control::Field, Field::Label_c2},
    {Control::Field, Field::Label_q},
    {Control::ButtonOk},
    {Control::Field, Field::LabeledEdit1},
    {Control::Field, Field::LabeledEdit2},
    {Control::Memo},
}};

// The exercise as the text area shows it at start-up, line by line.
std::span<const std::string_view> InitialMemoLines();

}  // namespace tarvel
