#include "io/options.h"

#include <algorithm>
#include <array>
#include <optional>

namespace tarvel {

namespace {

constexpr std::array kPrices = {Field::Label_c1, Field::Label_c2, Field::Label_q};
// --grade takes its key from a file or makes it again.
constexpr std::array kGradeWith = {Option::Key,     Option::Generate, Option::Seed,  Option::Kind,  Option::Discount,
                                   Option::Holding, Option::Tiers,    Option::Chart, Option::Marks, Option::Student};

constexpr OptionSpec kOptions[] = {
    {Option::Explain, "--explain", "", "", "", "после ответа - ход решения по шагам", "", {}, false, {}, "", {}, {}},
    {Option::Chart,
     "--chart",
     "",
     "ФАЙЛ",
     "имени файла",
     "график затрат в день, ФАЙЛ .svg или .png",
     "",
     {},
     false,
     {},
     "",
     {},
     {}},
    {Option::Json, "--json", "", "", "", "всё то же одним объектом JSON", "", {}, false, {}, "", {}, {}},
    {Option::Batch,
     "--batch",
     "",
     "ФАЙЛ",
     "имени файла",
     "варианты из таблицы CSV (заголовок - имена полей среди своих\n"
     "столбцов, строка - вариант; - читает стандартный ввод): та же\n"
     "таблица с ответами, в её кодировке и с её десятичным знаком",
     "",
     {},
     true,
     {},
     "",
     {},
     {}},
    {Option::DecimalSeparator,
     "--decimal-separator",
     "",
     ", или .",
     "знака",
     "десятичный знак ответов --batch вместо знака таблицы",
     "",
     Option::Batch,
     false,
     {},
     "",
     {},
     {}},
    {Option::Schedule,
     "--schedule",
     "",
     "СТУПЕНИ",
     "ступеней цен",
     "любая шкала цен вместо Label_c1, Label_c2 и Label_q:\n"
     "ступени ОТ:ЦЕНА через пробел, первая первой (\"0:3 200:2{sep}8\");\n"
     "если первая не с 0, её начало - минимальный заказ",
     "schedule",
     {},
     false,
     kPrices,
     "с --schedule цены задают ступени: {field} не задаётся",
     {},
     {},
     "tiers"},
    {Option::Incremental,
     "--incremental",
     "",
     "",
     "",
     "скидка только на литры сверх начала ступени (без него - на весь заказ)",
     "discount",
     Option::Schedule,
     false,
     {},
     "",
     {},
     {},
     "discount"},
    {Option::HoldingRate,
     "--holding-rate",
     "",
     "ДОЛЯ",
     "доли",
     "хранение литра в сутки - доля его цены (вместо Label_h)",
     "holding_rate",
     Option::Schedule,
     false,
     {},
     "",
     {},
     {},
     "rate"},
    {Option::Generate,
     "--generate",
     "",
     "N",
     "числа вариантов",
     "N вариантов для класса (от 1 до 500) из зерна: таблица CSV, как её\n"
     "пишет --batch (столбцы variant и seed, поля, ответы); каждый вариант\n"
     "отвечается без сообщений, покрывает свой случай и далёк от других ветвей",
     "",
     {},
     true,
     {},
     "",
     {},
     {}},
    {Option::Seed,
     "--seed",
     "",
     "S",
     "зерна",
     "зерно, целое от 0; без него берётся новое и печатается",
     "",
     Option::Generate,
     false,
     {},
     "",
     {},
     {}},
    {Option::Kind,
     "--kind",
     "",
     "window|schedule",
     "вида",
     "window (по умолчанию) - задача окна с одним порогом; schedule - шкала цен",
     "",
     Option::Generate,
     false,
     {},
     "",
     {},
     {}},
    {Option::Discount,
     "--discount",
     "",
     "all-units|incremental|mixed",
     "вида скидки",
     "скидка шкалы: на весь заказ, сверх порога или поровну того и другого",
     "",
     Option::Generate,
     false,
     {},
     "",
     {},
     {}},
    {Option::Holding,
     "--holding",
     "",
     "constant|rate|mixed",
     "вида хранения",
     "хранение в шкале: h в $, доля i от цены или поровну того и другого",
     "",
     Option::Generate,
     false,
     {},
     "",
     {},
     {}},
    {Option::Tiers,
     "--tiers",
     "",
     "MIN-MAX",
     "числа ступеней",
     "ступеней в шкале, от 2 до 5 (по умолчанию 2-4)",
     "",
     Option::Generate,
     false,
     {},
     "",
     {},
     {}},
    {Option::Cards,
     "--cards",
     "",
     "ФАЙЛ.pdf",
     "имени файла",
     "карточки вариантов для печати: A4, по четыре на листе",
     "",
     Option::Generate,
     false,
     {},
     "",
     {},
     {}},
    {Option::Key,
     "--key",
     "",
     "ФАЙЛ",
     "имени файла",
     "с --generate - ключ учителя: .csv (как печатает --generate), .xlsx или .pdf;\n"
     "с --grade - ключ, по которому проверяются ответы (.csv)",
     "",
     Option::Generate,
     false,
     {},
     "",
     Option::Grade,
     {}},
    {Option::Moodle,
     "--moodle",
     "",
     "ФАЙЛ.xml",
     "имени файла",
     "тест для Moodle (Moodle XML): вопрос cloze на вариант",
     "",
     Option::Generate,
     false,
     {},
     "",
     {},
     {}},
    {Option::Grade,
     "--grade",
     "",
     "ОТВЕТЫ.csv",
     "имени файла",
     "проверить ответы класса (столбец variant и столбцы y, R, t или c, j, t0)\n"
     "по ключу --key или по --generate N --seed S: та же таблица с оценкой\n"
     "каждого ответа (ошибка названа, где она типична), баллом и сводкой;\n"
     "с --chart ФАЙЛ - сводка столбиками",
     "",
     {},
     true,
     {},
     "",
     {},
     kGradeWith},
    {Option::Marks,
     "--marks",
     "",
     "П3,П4,П5",
     "порогов",
     "с --grade - оценка по пятибалльной шкале в столбце «оценка»: с какого\n"
     "процента верных ответов ставится 3, 4 и 5 (например 50,70,85)",
     "",
     Option::Grade,
     false,
     {},
     "",
     {},
     {}},
    {Option::Student,
     "--student",
     "",
     "СТОЛБЕЦ",
     "имени столбца",
     "с --grade - столбец, который называет ученика (без него - ФИО, Ученик,\n"
     "Студент, Email, ...): его более поздняя строка заменяет прежние",
     "",
     Option::Grade,
     false,
     {},
     "",
     {},
     {}},
    {Option::Help, "--help", "-h", "", "", "", "", {}, false, {}, "", {}, {}},
};

// OptionOf finds an option at its place.
constexpr bool InTheirOwnOrder() {
    for (std::size_t i = 0; i < std::size(kOptions); ++i) {
        if (static_cast<std::size_t>(kOptions[i].id) != i) return false;
    }
    return true;
}
static_assert(InTheirOwnOrder());

// The schedule's address keys, read from the table as the program is
// built: a page that reads its address carries them, not the table.
constexpr std::string_view AddressKey(Option id) { return kOptions[static_cast<std::size_t>(id)].addressKey; }
constexpr std::string_view kTiersKey = AddressKey(Option::Schedule);
constexpr std::string_view kDiscountKey = AddressKey(Option::Incremental);
constexpr std::string_view kRateKey = AddressKey(Option::HoldingRate);

// Characters, not bytes, of UTF-8 text.
std::size_t Width(std::string_view text) {
    std::size_t width = 0;
    for (const char c : text) width += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return width;
}

void Replace(std::string& text, std::string_view what, std::string_view with) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
}

}  // namespace

std::span<const OptionSpec> Options() { return kOptions; }

const OptionSpec& OptionOf(Option id) { return kOptions[static_cast<std::size_t>(id)]; }

std::vector<std::string> ArgumentsOf(const Exercise& exercise) {
    std::vector<std::string> arguments;
    for (const auto& [field, text] : exercise.assignments)
        arguments.push_back(std::string(FieldName(field)) + "=" + text);
    if (!exercise.schedule) return arguments;
    arguments.emplace_back(OptionOf(Option::Schedule).name);
    arguments.push_back(exercise.schedule->tiers);
    if (exercise.schedule->discount == DiscountKind::Incremental) {
        arguments.emplace_back(OptionOf(Option::Incremental).name);
    }
    if (exercise.schedule->holdingRate) {
        arguments.emplace_back(OptionOf(Option::HoldingRate).name);
        arguments.push_back(*exercise.schedule->holdingRate);
    }
    return arguments;
}

namespace {

// The window's fields in a schedule page's address, in the order it reads them.
constexpr std::pair<Field, std::string_view> kFieldAddressKeys[] = {
    {Field::Label_D, "D"}, {Field::Label_K, "K"}, {Field::Label_L, "L"}, {Field::Label_h, "h"}};
constexpr std::string_view kIncrementalAddress = "incremental";

}  // namespace

AddressQuery ScheduleAddressOf(const Exercise& exercise) {
    AddressQuery query;
    if (!exercise.schedule) return query;
    const ScheduleTerms& terms = *exercise.schedule;
    for (const auto& fieldKey : kFieldAddressKeys) {
        if (fieldKey.first == Field::Label_h && terms.holdingRate) continue;
        const auto given = std::find_if(exercise.assignments.rbegin(), exercise.assignments.rend(),
                                        [&](const auto& assignment) { return assignment.first == fieldKey.first; });
        if (given != exercise.assignments.rend()) query.emplace_back(fieldKey.second, given->second);
    }
    if (terms.holdingRate) query.emplace_back(kRateKey, *terms.holdingRate);
    if (terms.discount == DiscountKind::Incremental) query.emplace_back(kDiscountKey, kIncrementalAddress);
    query.emplace_back(kTiersKey, terms.tiers);
    return query;
}

Exercise ExerciseOfScheduleAddress(const AddressQuery& query) {
    // A key given twice: its first value, as an address's reading in a browser takes it.
    const auto valueOf = [&](std::string_view key) -> std::optional<std::string> {
        const auto at = std::find_if(query.begin(), query.end(), [&](const auto& pair) { return pair.first == key; });
        return at == query.end() ? std::nullopt : std::optional<std::string>(at->second);
    };
    Exercise exercise;
    for (const auto& [field, key] : kFieldAddressKeys) {
        if (std::optional<std::string> text = valueOf(key)) exercise.assignments.emplace_back(field, std::move(*text));
    }
    std::optional<std::string> tiers = valueOf(kTiersKey);
    if (!tiers) return exercise;
    ScheduleTerms& terms = exercise.schedule.emplace();
    terms.tiers = std::move(*tiers);
    if (valueOf(kDiscountKey) == kIncrementalAddress) {
        terms.discount = DiscountKind::Incremental;
    }
    terms.holdingRate = valueOf(kRateKey);
    return exercise;
}

std::string OptionsHelp(std::string_view separator) {
    // "  --name VALUE" in a column 14 characters wide (two spaces after a
    // longer one), the help beside it, its further lines under it.
    constexpr std::size_t kColumn = 14;
    const std::string indent(2 + kColumn, ' ');
    std::string help;
    // Strings are appended piece by piece: GCC 12 warns falsely of a literal
    // plus a string at -O3 (bug 105329).
    for (const OptionSpec& option : kOptions) {
        if (option.help.empty()) continue;
        std::string head(option.name);
        if (!option.valueName.empty()) {
            head += ' ';
            head += option.valueName;
        }
        const std::size_t width = Width(head);
        head += width < kColumn ? std::string(kColumn - width, ' ') : "  ";
        std::string text(option.help);
        Replace(text, "{sep}", separator);
        Replace(text, "\n", "\n" + indent);
        help += "  ";
        help += head;
        help += text;
        help += '\n';
    }
    return help;
}

}  // namespace tarvel
